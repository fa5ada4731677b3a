// Writing a worksheet of 1,000 objects to its text form and reading it back into a fresh
// worksheet, beside the baselines of the pure text work (parsing and writing the parsed blocks)
// that the object work is built on.
#include "TextForm.h"
#include "ClassRegistry.h"
#include "UtilCollection.h"
#include "UtilComponents.h"
#include "UtilStartup.h"
#include "UtilTypes.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The setters here, as in the other classes of this file, only store their value, so reading a
// property back adds next to no work of its own to the timings.
class TBenchColumn : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(int ColumnWidth READ ColumnWidth WRITE SetColumnWidth)
    Q_CLASSINFO("Default.ColumnWidth", "-1")

public:
    using TCollectionItem::TCollectionItem;
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }
    int ColumnWidth() const { return FColumnWidth; }
    void SetColumnWidth(int value) { FColumnWidth = value; }

private:
    QString FFieldName;
    // Must stay equal to the Default.ColumnWidth class info above, which states the same starting
    // value as text.
    int FColumnWidth = -1;
};

class TBenchColumns : public TCollection
{
    Q_OBJECT

public:
    using TCollection::TCollection;

protected:
    // Every item this collection makes is a TBenchColumn, which is what BuildWorksheet relies on
    // when it casts the result of Add() without a check.
    TCollectionItem *CreateItem() override { return new TBenchColumn(this); }
};

class TBenchFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double Size READ Size WRITE SetSize)
    Q_CLASSINFO("Default.Size", "12")

public:
    using QObject::QObject;
    double Size() const { return FSize; }
    void SetSize(double value) { FSize = value; }

private:
    double FSize = 12;
};

// Shaped like a worksheet object of middling size.
class TBenchObject : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TBenchAlign Align READ Align WRITE SetAlign)
    Q_CLASSINFO("Default.Align", "None")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Default.Active", "False")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(int MaxRecords READ MaxRecords WRITE SetMaxRecords)
    Q_CLASSINFO("Default.MaxRecords", "10000")
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
    Q_PROPERTY(TBenchFont *Font READ Font)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(TBenchColumns *Columns READ Columns)
    Q_PROPERTY(QWidget *Link READ Link WRITE SetLink)

public:
    enum TBenchAlign
    {
        None,
        Client
    };
    // Puts the enumerator names into the meta-object, so that Align can be expressed as the text
    // None, as its Default.Align class info does.
    Q_ENUM(TBenchAlign)

    explicit TBenchObject(QWidget *parent = nullptr)
        : QWidget(parent)
        , FFont(new TBenchFont(this))
        , FColumns(new TBenchColumns(this))
    {
    }
    // A fixed text behind a property without a WRITE function, so it cannot be set through the
    // meta-object.
    QString IntOptions() const { return QStringLiteral("ioEditCut"); }
    TBenchAlign Align() const { return FAlign; }
    void SetAlign(TBenchAlign value) { FAlign = value; }
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value) { FColor = value; }
    int MaxRecords() const { return FMaxRecords; }
    void SetMaxRecords(int value) { FMaxRecords = value; }
    // Width and Height are plain numbers kept beside the geometry of the QWidget; setting them
    // neither resizes the widget nor triggers a layout.
    double Width() const { return FWidth; }
    void SetWidth(double value) { FWidth = value; }
    double Height() const { return FHeight; }
    void SetHeight(double value) { FHeight = value; }
    // Font and Columns have no setter: the object creates both in its constructor as their parent,
    // and callers change them in place through the returned pointer.
    TBenchFont *Font() const { return FFont; }
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList &value) { FLines = value; }
    TBenchColumns *Columns() const { return FColumns; }
    QWidget *Link() const { return FLink; }
    void SetLink(QWidget *value) { FLink = value; }

private:
    TBenchAlign FAlign = None;
    bool FActive = false;
    QString FCaption;
    TAlphaColor FColor = 0xFF000000;
    int FMaxRecords = 20000;
    double FWidth = 0;
    double FHeight = 0;
    TBenchFont *FFont;
    QStringList FLines;
    TBenchColumns *FColumns;
    // A reference without ownership: QPointer turns null when the linked widget is destroyed, so
    // the order in which a worksheet's objects are deleted does not matter.
    QPointer<QWidget> FLink;
};

constexpr int ObjectCount = 1000;

// Registers the one class TBenchObject under two names. Each benchmark calls this before its first
// use of the text form, so any of them can run alone under a benchmark filter.
void Register()
{
    RegisterClasses({ClassRegistration<TBenchObject>(QStringLiteral("TIntFrame")),
                     ClassRegistration<TBenchObject>(QStringLiteral("TIntTable"))});
}

// A worksheet of 1,000 objects: 100 panels holding 9 objects each, every object with a caption,
// sizes, colours, a font, request lines, two columns and a reference to its neighbour.
std::unique_ptr<TBenchObject> BuildWorksheet()
{
    auto frame = std::make_unique<TBenchObject>();
    frame->setObjectName(QStringLiteral("IntFrame"));
    TBenchObject *previous = nullptr;
    TBenchObject *panel = nullptr;
    for (int i = 0; i < ObjectCount; ++i) {
        // Objects 0, 10, 20 and so on go directly into the frame and become the current panel; the
        // nine after each go into that panel. Object 23, for example, is a child of object 20.
        QWidget *parent = (i % 10 == 0 || !panel) ? static_cast<QWidget *>(frame.get()) : panel;
        auto *object = new TBenchObject(parent);
        if (i % 10 == 0)
            panel = object;
        object->setObjectName(QStringLiteral("Table%1").arg(i));
        object->SetAlign(TBenchObject::Client);
        object->SetCaption(QStringLiteral("Umsatz\tPlan %1").arg(i));
        // The largest index, 999 (0x3E7), gives 0xFF102417, so the sum never carries into the red
        // or alpha byte and every object has its own colour.
        object->SetColor(0xFF102030 + static_cast<quint32>(i));
        object->SetWidth(250.5 + i);
        object->SetHeight(120);
        // Size 9 here and column width 80 below differ from the declared defaults of 12 and -1, so
        // these properties hold values of their own in every object.
        object->Font()->SetSize(9);
        object->SetLines({QStringLiteral("FILTER=[Region].[North]"), QStringLiteral("SORT=1")});
        for (int c = 0; c < 2; ++c) {
            auto *column = static_cast<TBenchColumn *>(object->Columns()->Add());
            column->SetFieldName(QStringLiteral("Field%1").arg(c));
            column->SetColumnWidth(80);
        }
        // Links always point to an object created earlier: object 1 to its own panel 0, object 10
        // to object 9 inside the panel before. Object 0 has no predecessor and keeps a null link.
        if (previous)
            object->SetLink(previous);
        previous = object;
    }
    // The caller owns only the frame; all other objects hang below it as Qt children and are
    // deleted with it.
    return frame;
}

void WriteWorksheet(benchmark::State &state)
{
    Register();
    // Built once before the loop, so only the writing is timed.
    const std::unique_ptr<TBenchObject> frame = BuildWorksheet();
    QString text;
    for (auto _ : state) {
        ComponentToText(frame.get(), text);
        benchmark::DoNotOptimize(text);
    }
    // Leaves out the root frame, which is written as well.
    state.counters["objects"] = ObjectCount;
    state.counters["bytes"] = static_cast<double>(text.size());
}

void ReadWorksheet(benchmark::State &state)
{
    Register();
    QString text;
    // The temporary worksheet lives until the end of this statement, so only its text remains when
    // the timing starts.
    ComponentToText(BuildWorksheet().get(), text);
    for (auto _ : state) {
        // Each pass reads into an empty root, so that no objects from the pass before are in the
        // way. Creating this one widget is part of the measured time.
        auto fresh = std::make_unique<TBenchObject>();
        TextToComponent(fresh.get(), text);
        benchmark::DoNotOptimize(fresh.get());
        state.PauseTiming();
        fresh.reset(); // freeing the objects is not reading
        state.ResumeTiming();
    }
    state.counters["objects"] = ObjectCount;
}

// Baselines: the text work alone, without live objects.
void ParseTextOnly(benchmark::State &state)
{
    Register();
    QString text;
    ComponentToText(BuildWorksheet().get(), text);
    for (auto _ : state) {
        // Unlike the objects in ReadWorksheet, the parse result is destroyed at the end of each
        // pass within the timing.
        TTextParse parse = ParseTextForm(text);
        benchmark::DoNotOptimize(parse);
    }
}

void WriteTextOnly(benchmark::State &state)
{
    Register();
    QString text;
    ComponentToText(BuildWorksheet().get(), text);
    // Parsed once up front, so that the loop times only turning the blocks into text; the
    // difference from WriteWorksheet is roughly the cost of collecting the values from live
    // objects.
    const TTextParse parse = ParseTextForm(text);
    for (auto _ : state) {
        QString out = WriteTextForm(parse.Objects);
        benchmark::DoNotOptimize(out);
    }
}

} // namespace

BENCHMARK(WriteWorksheet)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTextOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadWorksheet)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseTextOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    // Has to come before the QApplication, whose constructor picks the platform plugin; set later,
    // it would have no effect and a display could be needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benchmarks create QWidgets, which require a living QApplication, so it has to exist
    // until they have all run.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "textform.moc"
