// Feeds arbitrary text to the worksheet text form's reader: parsed, written back, and read
// into live objects both as a whole worksheet and as pasted objects. Nothing may crash, hang
// or leak, and whatever parses must write a text that parses again to the same text (but for a
// number that sixteen digits cannot name, which settles after one more round).
#include "TextForm.h"
#include "ClassRegistry.h"
#include "FuzzSupport.h"
#include "UtilCollection.h"
#include "UtilComponents.h"
#include "UtilMessage.h"
#include "UtilTypes.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class TFuzzFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double Size READ Size WRITE SetSize)
    Q_PROPERTY(TFuzzStyles Style READ Style WRITE SetStyle)

public:
    enum TFuzzStyle
    {
        fsBold = 1,
        fsItalic = 2
    };
    Q_DECLARE_FLAGS(TFuzzStyles, TFuzzStyle)
    Q_FLAG(TFuzzStyles)

    using QObject::QObject;
    double Size() const { return FSize; }
    void SetSize(double value) { FSize = value; }
    TFuzzStyles Style() const { return FStyle; }
    void SetStyle(TFuzzStyles value) { FStyle = value; }

private:
    double FSize = 12;
    TFuzzStyles FStyle;
};

class TFuzzItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QWidget *Control READ Control WRITE SetControl)

public:
    using TCollectionItem::TCollectionItem;
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }
    QWidget *Control() const { return FControl; }
    void SetControl(QWidget *value) { FControl = value; }

private:
    QString FFieldName;
    QPointer<QWidget> FControl;
};

class TFuzzItems : public TCollection
{
    Q_OBJECT

public:
    using TCollection::TCollection;

protected:
    TCollectionItem *CreateItem() override { return new TFuzzItem(this); }
};

class TFuzzObject : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TFuzzAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(qint64 Total READ Total WRITE SetTotal)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(TFuzzFont *Font READ Font)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(TFuzzItems *Items READ Items)
    Q_PROPERTY(QByteArray Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(QWidget *Link READ Link WRITE SetLink)

public:
    enum TFuzzAlign
    {
        None,
        Client
    };
    Q_ENUM(TFuzzAlign)

    explicit TFuzzObject(QWidget *parent = nullptr)
        : QWidget(parent)
        , FFont(new TFuzzFont(this))
        , FItems(new TFuzzItems(this))
    {
    }
    QString IntOptions() const { return QStringLiteral("ioEditPaste"); }
    TFuzzAlign Align() const { return FAlign; }
    void SetAlign(TFuzzAlign value) { FAlign = value; }
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value) { FColor = value; }
    int Count() const { return FCount; }
    void SetCount(int value) { FCount = value; }
    qint64 Total() const { return FTotal; }
    void SetTotal(qint64 value) { FTotal = value; }
    double Width() const { return FWidth; }
    void SetWidth(double value) { FWidth = value; }
    TFuzzFont *Font() const { return FFont; }
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList &value) { FLines = value; }
    TFuzzItems *Items() const { return FItems; }
    QByteArray Picture() const { return FPicture; }
    void SetPicture(const QByteArray &value) { FPicture = value; }
    QWidget *Link() const { return FLink; }
    void SetLink(QWidget *value) { FLink = value; }

private:
    TFuzzAlign FAlign = None;
    bool FActive = false;
    QString FCaption;
    TAlphaColor FColor = 0;
    int FCount = 0;
    qint64 FTotal = 0;
    double FWidth = 0;
    TFuzzFont *FFont;
    QStringList FLines;
    TFuzzItems *FItems;
    QByteArray FPicture;
    QPointer<QWidget> FLink;
};

class TFuzzPlain : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)

public:
    using QObject::QObject;
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }

private:
    QString FFieldName;
};

// The text with every number replaced by "#".
QString WithoutNumbers(QString text)
{
    static const QRegularExpression number(QStringLiteral("[0-9]+(\\.[0-9]+)?(E[-+]?[0-9]+)?"));
    return text.replace(number, QStringLiteral("#"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzApplication("fuzz_textform", QMessageBox::Ok);
    RegisterClasses({ClassRegistration<TFuzzObject>(QStringLiteral("TIntFrame")),
                     ClassRegistration<TFuzzObject>(QStringLiteral("TIntTable")),
                     ClassRegistration<TFuzzObject>(QStringLiteral("TIntLabel")),
                     ClassRegistration<TFuzzPlain>(QStringLiteral("TIntBarSeries"))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const TTextParse parse = ParseTextForm(text);
    if (parse.Complete) {
        const QString written = WriteTextForm(parse.Objects);
        const TTextParse again = ParseTextForm(written);
        if (!again.Complete)
            std::abort(); // what the writer writes must read back
        const QString rewritten = WriteTextForm(again.Objects);
        if (rewritten != written) {
            // Sixteen significant digits cannot name every double: a number at the edge of a
            // decade may move once by one unit in its last digit (1E23 reads back as the double
            // just below, which is written 9.999999999999999E22). Nothing else may change, and
            // from then on the text stays as it is.
            if (WithoutNumbers(rewritten) != WithoutNumbers(written))
                std::abort();
            const TTextParse third = ParseTextForm(rewritten);
            if (!third.Complete || WriteTextForm(third.Objects) != rewritten)
                std::abort();
        }
    }

    auto frame = std::make_unique<TFuzzObject>();
    frame->setObjectName(QStringLiteral("IntFrame"));
    TextToComponent(frame.get(), text);
    QList<QObject *> list;
    LoadComponentsText(text, frame.get(), frame.get(), list);
    QString out;
    ComponentToText(frame.get(), out);
    return 0;
}

#include "textform.moc"
