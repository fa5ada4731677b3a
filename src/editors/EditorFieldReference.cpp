/*
 * Offers the fields of a table with tick boxes and hands the ticked ones to the adder registered
 * for the object's class. LoadObject asks FieldOfferOf what the class may take and fills two lists
 * whose items carry field name and kind as data; the menus set or clear the ticks by kind.
 * ButtonOkClick turns the ticks into "Kind:Field" entries, calls the adder for each and may then
 * set the object's Active property. The adders sit in one table shared by the whole process and
 * must be registered before OK is clicked.
 */
#include "EditorFieldReference.h"

#include "ComponentProperties.h"
#include "Language.h"
#include "UtilCollection.h"
#include "UtilDesign.h"
#include "UtilLookup.h"
#include "UtilMessage.h"

#include <QHash>
#include <QVBoxLayout>

namespace {

// The bare field name, kept apart from the item's text, which also shows the translated kind.
constexpr int FieldRole = Qt::UserRole;
// The kind word "Dimension", "Double" or "String": Tick compares it and KindOf turns it back into
// the enum.
constexpr int KindRole = Qt::UserRole + 1;

// The table is built on the first call, so a class can register even while static objects are
// still being initialised.
QHash<QString, TFieldAdder> &Adders()
{
    static QHash<QString, TFieldAdder> adders;
    return adders;
}

// The adder of the object's class or nearest registered ancestor.
TFieldAdder AdderOf(const QObject *object)
{
    // The walk starts at the object's own class, so an adder for a subclass wins over one for its
    // base. A null object, or a chain without an entry, gives an empty function.
    for (const QMetaObject *meta = object ? object->metaObject() : nullptr; meta;
         meta = meta->superClass()) {
        const auto found = Adders().constFind(QString::fromLatin1(meta->className()));
        if (found != Adders().constEnd())
            return *found;
    }
    return {};
}

CommandEnums::TFieldKind KindOf(const QString &word)
{
    if (word == u"Dimension")
        return CommandEnums::fkDimension;
    if (word == u"Double")
        return CommandEnums::fkDouble;
    // Whatever is neither of the two words above counts as a string.
    return CommandEnums::fkString;
}

} // namespace

TFieldOffer FieldOfferOf(const QObject *object)
{
    if (!object)
        return {};
    if (object->inherits("TIntTable"))
        return {true, true, true, true};
    // The flags stand in the order of the struct: {true, true, false, true} offers dimensions,
    // numbers and time conversions, but no texts.
    if (object->inherits("TIntChart") || object->inherits("TIntSpark"))
        return {true, true, false, true};
    if (object->inherits("TIntTree"))
        return {false, true, true, false};
    if (object->inherits("TIntMapChart") || object->inherits("TIntValue"))
        return {false, true, false, false};
    return {};
}

void RegisterFieldAdder(const QString &className, const TFieldAdder &adder)
{
    // Empty functions are not stored, so a found adder can be called. Registering a class name
    // again replaces its adder.
    if (adder)
        Adders().insert(className, adder);
}

void ClearFieldAdders()
{
    Adders().clear();
}

bool HasFieldAdder(const QString &className)
{
    return Adders().contains(className);
}

TEditorFieldReferenceForm::TEditorFieldReferenceForm()
    : TEditorForm(QStringLiteral("EditorFieldReferenceForm"), QStringLiteral("Table"), true)
{
    FTabControl = new QTabWidget(PanelClient());
    FTabControl->setObjectName(QStringLiteral("TabControl"));
    // The list and the bar arrive without a parent: the layout gives them to the page, and addTab
    // gives the page to the tab control.
    const auto page = [this](const QString &name, const QString &caption, QListWidget *list,
                             QMenuBar *bar) {
        auto *widget = new QWidget;
        widget->setObjectName(name);
        auto *layout = new QVBoxLayout(widget);
        layout->setMenuBar(bar);
        layout->addWidget(list);
        FTabControl->addTab(widget, caption);
    };
    FListFields = new QListWidget;
    FListFields->setObjectName(QStringLiteral("ListFields"));
    FListConversions = new QListWidget;
    FListConversions->setObjectName(QStringLiteral("ListConversions"));
    page(QStringLiteral("TabFields"), QStringLiteral("Fields"), FListFields,
         NewMenus(FListFields, QStringLiteral("MenuFields"), true));
    page(QStringLiteral("TabConversions"), QStringLiteral("Time Conversions"), FListConversions,
         NewMenus(FListConversions, QStringLiteral("MenuConversions"), false));
    ClientLayout()->addWidget(FTabControl);
    resize(380, 460);
    FormCreate();
    FTabControl->setCurrentIndex(0);
}

QMenuBar *TEditorFieldReferenceForm::NewMenus(QListWidget *list, const QString &prefix, bool kinds)
{
    auto *bar = new QMenuBar;
    // Keeps the bar inside its tab page on platforms that would otherwise show it as the system
    // menu bar.
    bar->setNativeMenuBar(false);
    auto *popup = new QMenu(list);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QListWidget::customContextMenuRequested, popup,
            [list, popup](const QPoint &pos) { popup->popup(list->mapToGlobal(pos)); });
    // Creates each command twice, in the bar and in the context popup, both running the same
    // function.
    const auto add = [&](const QString &name, const QString &text,
                         const std::function<void()> &run) {
        QAction *item = bar->addAction(text);
        item->setObjectName(prefix + name);
        connect(item, &QAction::triggered, this, run);
        QAction *popupItem = popup->addAction(text);
        // mid(4) drops "Menu" from the prefix: "MenuFields" with "Doubles" gives
        // "PopupFieldsDoubles", the name LoadObject looks up.
        popupItem->setObjectName(QStringLiteral("Popup") + prefix.mid(4) + name);
        connect(popupItem, &QAction::triggered, this, run);
    };
    if (kinds) {
        add(QStringLiteral("Dimensions"), QStringLiteral("Dimensions"),
            [this, list] { Tick(list, QStringLiteral("Dimension"), true); });
        add(QStringLiteral("Doubles"), QStringLiteral("Numbers"),
            [this, list] { Tick(list, QStringLiteral("Double"), true); });
        add(QStringLiteral("Strings"), QStringLiteral("Texts"),
            [this, list] { Tick(list, QStringLiteral("String"), true); });
        popup->addSeparator();
    }
    add(QStringLiteral("All"), QStringLiteral("All"),
        [this, list] { Tick(list, QString(), true); });
    // An empty kind matches every item, so this clears all ticks and removes no item.
    add(QStringLiteral("Delete"), QStringLiteral("Delete"),
        [this, list] { Tick(list, QString(), false); });
    return bar;
}

QAction *TEditorFieldReferenceForm::MenuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

void TEditorFieldReferenceForm::Tick(QListWidget *list, const QString &kind, bool tick)
{
    list->setUpdatesEnabled(false);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        if (kind.isEmpty() || item->data(KindRole).toString() == kind)
            item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
    list->setUpdatesEnabled(true);
}

void TEditorFieldReferenceForm::AddItems(QListWidget *list, const QStringList &names,
                                         const QString &kind, const QString &word)
{
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name + u" (" + Ln(word) + u')', list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(FieldRole, name);
        item->setData(KindRole, kind);
    }
}

void TEditorFieldReferenceForm::LoadObject(QObject *object, const QString &table)
{
    FObject = object;
    FTable = table;
    setWindowTitle(Ln(QStringLiteral("Table")) + u": " + table);
    const TFieldOffer offer = FieldOfferOf(object);
    QStringList dimensions, numbers, texts, dates, times;
    LoadTableFields(table, &dimensions, &numbers, &texts, &dates, &times, false);
    FListFields->clear();
    FListConversions->clear();
    if (offer.Dimensions)
        AddItems(FListFields, dimensions, QStringLiteral("Dimension"), QStringLiteral("Dimension"));
    if (offer.Numbers)
        AddItems(FListFields, numbers, QStringLiteral("Double"), QStringLiteral("Number"));
    if (offer.Texts)
        AddItems(FListFields, texts, QStringLiteral("String"), QStringLiteral("Text"));
    if (offer.Conversions) {
        // Date and time conversions both enter the object as dimensions, so both get that kind.
        AddItems(FListConversions, dates, QStringLiteral("Dimension"), QStringLiteral("Dimension"));
        AddItems(FListConversions, times, QStringLiteral("Dimension"), QStringLiteral("Dimension"));
    }
    // A kind's command is shown only when the class is offered that kind and the table has such
    // fields. The bar item and its popup twin must be switched together.
    const std::pair<const char16_t *, bool> menus[] = {
        {u"Dimensions", offer.Dimensions && !dimensions.isEmpty()},
        {u"Doubles", offer.Numbers && !numbers.isEmpty()},
        {u"Strings", offer.Texts && !texts.isEmpty()}};
    for (const auto &[name, visible] : menus) {
        MenuItem(QStringLiteral("MenuFields") + QString::fromUtf16(name))->setVisible(visible);
        MenuItem(QStringLiteral("PopupFields") + QString::fromUtf16(name))->setVisible(visible);
    }
    // Index 1 is the conversions page, added second by the constructor.
    FTabControl->setTabVisible(1, FListConversions->count() > 0);
}

QStringList TEditorFieldReferenceForm::Ticked() const
{
    QStringList ticked;
    // Conversions come first here and are therefore also added to the object first.
    for (const QListWidget *list : {FListConversions.data(), FListFields.data()}) {
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            if (item->checkState() == Qt::Checked)
                ticked.append(item->data(KindRole).toString() + u':' +
                              item->data(FieldRole).toString());
        }
    }
    return ticked;
}

void TEditorFieldReferenceForm::ButtonOkClick()
{
    const QStringList ticked = Ticked();
    const TFieldAdder adder = AdderOf(FObject);
    int added = 0;
    if (FObject && adder) {
        for (const QString &entry : ticked) {
            // The split is at the first colon. Kind words contain none, so a field name may:
            // "Double:a:b" gives the field "a:b".
            const qsizetype colon = entry.indexOf(u':');
            adder(FObject, KindOf(entry.left(colon)), entry.mid(colon + 1));
            ++added;
        }
    }
    // The guarded pointer is tested again because the object could have been destroyed since the
    // adders ran.
    if (added > 0 && FObject) {
        auto *filters = qobject_cast<TCollection *>(ObjectValue(FObject->property("Filters")));
        // The question is asked only when the object has a filter collection and it is empty; an
        // object without one is connected without asking.
        const bool ask = filters && filters->Count() == 0;
        const bool connect =
            !ask || ConfirmDialog(Ln(QStringLiteral("No filters. Connect anyway?")),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
        // An object outside these classes keeps its Active value; it has only received its fields.
        const bool connects = FObject->inherits("TIntChart") || FObject->inherits("TIntTable") ||
                              FObject->inherits("TIntTree") || FObject->inherits("TIntValue");
        if (connect && connects)
            FObject->setProperty("Active", true);
    }
    DesignAddModified();
    done(mrOk);
}
