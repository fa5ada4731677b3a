#include <gtest/gtest.h>

#include "Messenger.h"
#include "UtilGlobals.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace {

// Every delivery, as "receiver:kind:parameter:sender".
QStringList Log;

} // namespace

// A receiver that records what it gets and may run an action from its handler.
class TBusReceiver : public QObject, public IMessengerReceiver
{
    Q_OBJECT

public:
    explicit TBusReceiver(const QString &name, QObject *parent = nullptr)
        : QObject(parent)
    {
        setObjectName(name);
    }

    void SetMessenger(const TMessenger &messenger) override
    {
        Log.append(objectName() % u':' % QString::number(messenger.Kind()) % u':' %
                   messenger.Parameter() % u':' %
                   (messenger.Sender() ? messenger.Sender()->objectName() : QString()));
        if (OnMessage)
            OnMessage(messenger);
    }

    std::function<void(const TMessenger &)> OnMessage;
};

class TBusTile : public TBusReceiver
{
    Q_OBJECT

public:
    using TBusReceiver::TBusReceiver;
};

class TBusTileSub : public TBusTile
{
    Q_OBJECT

public:
    using TBusTile::TBusTile;
};

class TBusWaterfall : public TBusReceiver
{
    Q_OBJECT

public:
    using TBusReceiver::TBusReceiver;
};

// An object without the receive interface.
class TBusPlain : public QObject
{
    Q_OBJECT

public:
    explicit TBusPlain(const QString &name, QObject *parent = nullptr)
        : QObject(parent)
    {
        setObjectName(name);
    }
};

// A worksheet frame: owns its components in a list of its own, whatever they are parented to.
class TBusFrame : public TBusReceiver, public IMessengerFrame
{
    Q_OBJECT

public:
    using TBusReceiver::TBusReceiver;

    template<class T>
    T *Add(const QString &name, QObject *parent = nullptr)
    {
        auto *component = new T(name, parent ? parent : this);
        FOwned.append(component);
        return component;
    }

    QObjectList MessengerComponents() const override
    {
        QObjectList result;
        for (const QPointer<QObject> &c : FOwned) {
            if (c)
                result.append(c);
        }
        return result;
    }

private:
    QList<QPointer<QObject>> FOwned;
};

// Stand-in for the main window, its side panels and its tabs.
class TBusWorkbench : public IMessengerWorkbench
{
public:
    QObject *MessengerMainWindow() const override { return MainWindow; }
    QObjectList MessengerSidePanels() const override { return Plain(Panels); }
    QObjectList MessengerVisibleFrames() const override { return Plain(Frames); }

    QPointer<QObject> MainWindow;
    QList<QPointer<QObject>> Panels;
    QList<QPointer<QObject>> Frames;

private:
    static QObjectList Plain(const QList<QPointer<QObject>> &list)
    {
        QObjectList result;
        for (const QPointer<QObject> &o : list) {
            if (o)
                result.append(o);
        }
        return result;
    }
};

namespace {

QString Entry(const char *receiver, TMessengerKind kind, const QString &parameter = QString(),
              const QString &sender = QString())
{
    return QString::fromLatin1(receiver) % u':' % QString::number(kind) % u':' % parameter % u':' %
           sender;
}

// Receivers of one entry list, for order checks.
QStringList Receivers()
{
    QStringList result;
    for (const QString &line : Log)
        result.append(line.section(u':', 0, 0));
    return result;
}

QStringList Names(std::initializer_list<const char *> names)
{
    QStringList result;
    for (const char *n : names)
        result.append(QString::fromLatin1(n));
    return result;
}

class Messenger : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log.clear();
        FSavedDesktop = DesktopMode;
        DesktopMode = true;

        Main = std::make_unique<TBusReceiver>(QStringLiteral("Main"));
        const char *panelNames[] = {"Database", "Files", "Inspector", "Objects"};
        for (const char *name : panelNames) {
            Panels.push_back(std::make_unique<TBusReceiver>(QString::fromLatin1(name)));
            Workbench.Panels.append(Panels.back().get());
        }
        Workbench.MainWindow = Main.get();

        One = std::make_unique<TBusFrame>(QStringLiteral("One"));
        OneGrid = One->Add<TBusPlain>(QStringLiteral("OneGrid"));
        OneFilter = One->Add<TBusReceiver>(QStringLiteral("OneFilter"), OneGrid);
        OneTile = One->Add<TBusTile>(QStringLiteral("OneTile"), OneGrid);
        OneWaterfall = One->Add<TBusWaterfall>(QStringLiteral("OneWaterfall"));
        OneTileSub = One->Add<TBusTileSub>(QStringLiteral("OneTileSub"));

        Two = std::make_unique<TBusFrame>(QStringLiteral("Two"));
        TwoFilter = Two->Add<TBusReceiver>(QStringLiteral("TwoFilter"));
        TwoTile = Two->Add<TBusTile>(QStringLiteral("TwoTile"));

        Workbench.Frames = {One.get(), Two.get()};
        SetMessengerWorkbench(&Workbench);
    }

    void TearDown() override
    {
        SetMessengerWorkbench(nullptr);
        DesktopMode = FSavedDesktop;
        Log.clear();
    }

    TBusWorkbench Workbench;
    std::unique_ptr<TBusReceiver> Main;
    std::vector<std::unique_ptr<TBusReceiver>> Panels;
    std::unique_ptr<TBusFrame> One;
    TBusPlain *OneGrid = nullptr;
    TBusReceiver *OneFilter = nullptr;
    TBusTile *OneTile = nullptr;
    TBusWaterfall *OneWaterfall = nullptr;
    TBusTileSub *OneTileSub = nullptr;
    std::unique_ptr<TBusFrame> Two;
    TBusReceiver *TwoFilter = nullptr;
    TBusTile *TwoTile = nullptr;

private:
    bool FSavedDesktop = false;
};

} // namespace

TEST_F(Messenger, NewMessengerIsEmpty)
{
    TMessenger messenger;
    EXPECT_EQ(messenger.Kind(), mkNone);
    EXPECT_EQ(messenger.Sender(), nullptr);
    EXPECT_TRUE(messenger.Parameter().isEmpty());
    EXPECT_EQ(messenger.NoCheck(), nullptr);
    EXPECT_TRUE(messenger.Classes().isEmpty());
}

TEST_F(Messenger, KindsHaveTheirFixedOrdinals)
{
    const QList<std::pair<TMessengerKind, int>> rows{
        {mkNone, 0},          {mkDatabaseLogon, 1}, {mkDatabaseLogoff, 2}, {mkDesignerChange, 3},
        {mkDirectRefresh, 4}, {mkFilterChange, 5},  {mkFilterEdit, 6},     {mkFilterSync, 7},
        {mkFrameLoaded, 8},   {mkFrameRefresh, 9},  {mkTemplate, 10}};
    for (const auto &[kind, ordinal] : rows)
        EXPECT_EQ(static_cast<int>(kind), ordinal);
}

TEST_F(Messenger, EveryKindTravelsLocallyAndGlobally)
{
    for (int k = mkNone; k <= mkTemplate; ++k) {
        const auto kind = static_cast<TMessengerKind>(k);
        Log.clear();
        SendLocalKind(kind, OneFilter);
        EXPECT_EQ(Log, (QStringList{Entry("One", kind, {}, QStringLiteral("OneFilter")),
                                    Entry("OneTile", kind, {}, QStringLiteral("OneFilter")),
                                    Entry("OneWaterfall", kind, {}, QStringLiteral("OneFilter")),
                                    Entry("OneTileSub", kind, {}, QStringLiteral("OneFilter"))}))
            << k;
        Log.clear();
        SendGlobalKind(kind);
        ASSERT_EQ(Log.size(), 13) << k;
        for (const QString &line : Log)
            EXPECT_TRUE(line.endsWith(u':' % QString::number(k) % u"::")) << line.toStdString();
    }
}

TEST_F(Messenger, LocalSendSkipsTheSenderAndKeepsOwnershipOrder)
{
    SendLocalMessage(mkFilterEdit, OneFilter, QStringLiteral("p"), {});
    EXPECT_EQ(Receivers(), Names({"One", "OneTile", "OneWaterfall", "OneTileSub"}));
    EXPECT_EQ(Log.first(),
              Entry("One", mkFilterEdit, QStringLiteral("p"), QStringLiteral("OneFilter")));
}

TEST_F(Messenger, LocalSendFromTheFrameReachesItsComponentsOnly)
{
    SendLocalKind(mkFrameLoaded, One.get());
    EXPECT_EQ(Receivers(), Names({"OneFilter", "OneTile", "OneWaterfall", "OneTileSub"}));
}

TEST_F(Messenger, LocalSendWithoutAWorksheetDoesNothing)
{
    TBusReceiver loose(QStringLiteral("Loose"));
    SendLocalKind(mkFilterEdit, &loose);
    // Parented inside the worksheet but not owned by it (a part of a component).
    TBusReceiver part(QStringLiteral("Part"), OneTile);
    SendLocalKind(mkFilterEdit, &part);
    SendLocalKind(mkFilterEdit, nullptr);
    SendLocalMessage(mkFilterEdit, nullptr, QStringLiteral("x"), {QStringLiteral("TBusTile")});
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_EQ(MessengerFrameOf(&loose), nullptr);
    EXPECT_EQ(MessengerFrameOf(&part), nullptr);
    EXPECT_EQ(MessengerFrameOf(OneTile), One.get());
    EXPECT_EQ(MessengerFrameOf(One.get()), One.get());
}

TEST_F(Messenger, ObjectsWithoutTheInterfaceNeverReceive)
{
    SendLocalKind(mkFrameRefresh, OneGrid);
    EXPECT_EQ(Receivers(), Names({"One", "OneFilter", "OneTile", "OneWaterfall", "OneTileSub"}));
    EXPECT_FALSE(IsMessengerReceiver(OneGrid));
    EXPECT_TRUE(IsMessengerReceiver(OneTile));
    EXPECT_FALSE(IsMessengerReceiver(nullptr));
}

TEST_F(Messenger, ClassFilterMatchesTheExactClassOnly)
{
    SendLocalMessage(mkDirectRefresh, OneFilter, QStringLiteral("Table1"),
                     {QStringLiteral("TBusTile")});
    EXPECT_EQ(Log, QStringList{Entry("OneTile", mkDirectRefresh, QStringLiteral("Table1"),
                                     QStringLiteral("OneFilter"))});

    Log.clear();
    SendLocalMessage(mkDirectRefresh, OneFilter, QStringLiteral("Table1"),
                     {QStringLiteral("TBusTile"), QStringLiteral("TBusWaterfall")});
    EXPECT_EQ(Receivers(), Names({"OneTile", "OneWaterfall"}));
}

TEST_F(Messenger, GlobalSendWalksMainWindowPanelsAndVisibleTabsInOrder)
{
    SendGlobalKind(mkDatabaseLogon);
    EXPECT_EQ(Receivers(),
              Names({"Main", "Database", "Files", "Inspector", "Objects", "One", "OneFilter",
                     "OneTile", "OneWaterfall", "OneTileSub", "Two", "TwoFilter", "TwoTile"}));
    EXPECT_EQ(Log.first(), Entry("Main", mkDatabaseLogon));
}

TEST_F(Messenger, GlobalSendInThePhoneLayoutSkipsThePanels)
{
    DesktopMode = false;
    SendGlobalKind(mkTemplate);
    EXPECT_EQ(Receivers(), Names({"Main", "One", "OneFilter", "OneTile", "OneWaterfall",
                                  "OneTileSub", "Two", "TwoFilter", "TwoTile"}));
}

TEST_F(Messenger, GlobalSendSkipsTheNamedWorksheet)
{
    SendGlobalMessage(mkFilterEdit, OneFilter, QString(), One.get(), {});
    EXPECT_EQ(Receivers(), Names({"Main", "Database", "Files", "Inspector", "Objects", "Two",
                                  "TwoFilter", "TwoTile"}));
}

TEST_F(Messenger, GlobalSendToOneClassOfOtherWorksheets)
{
    SendGlobalMessage(mkFilterEdit, OneTile, QStringLiteral("x"), One.get(),
                      {QStringLiteral("TBusTile")});
    EXPECT_EQ(Log, QStringList{Entry("TwoTile", mkFilterEdit, QStringLiteral("x"),
                                     QStringLiteral("OneTile"))});
}

TEST_F(Messenger, GlobalSendSkipsItsSender)
{
    SendGlobalMessage(mkDesignerChange, Main.get(), QString(), nullptr, {});
    EXPECT_FALSE(Receivers().contains(QStringLiteral("Main")));
    EXPECT_EQ(Log.size(), 12);
}

TEST_F(Messenger, GlobalSendWithoutWorkbenchReachesNoOne)
{
    SetMessengerWorkbench(nullptr);
    SendGlobalKind(mkDatabaseLogoff);
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_EQ(MessengerWorkbench(), nullptr);
}

TEST_F(Messenger, WorkbenchThatGoesAwayUnregistersItself)
{
    auto other = std::make_unique<TBusWorkbench>();
    SetMessengerWorkbench(other.get());
    EXPECT_EQ(MessengerWorkbench(), other.get());
    other.reset();
    EXPECT_EQ(MessengerWorkbench(), nullptr);
    SendGlobalKind(mkDatabaseLogoff);
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(Messenger, ReceiverFreedByAnEarlierReceiverIsNotTouched)
{
    OneFilter->OnMessage = [this](const TMessenger &) {
        delete OneWaterfall;
        OneWaterfall = nullptr;
    };
    SendLocalKind(mkFrameRefresh, One.get());
    EXPECT_EQ(Receivers(), Names({"OneFilter", "OneTile", "OneTileSub"}));
}

TEST_F(Messenger, WorksheetClosedDuringAGlobalSendIsPassedOver)
{
    Main->OnMessage = [this](const TMessenger &) { One.reset(); };
    SendGlobalKind(mkDatabaseLogoff);
    EXPECT_EQ(Receivers(), Names({"Main", "Database", "Files", "Inspector", "Objects", "Two",
                                  "TwoFilter", "TwoTile"}));
}

TEST_F(Messenger, WorksheetClosedByAnEarlierWorksheetIsPassedOver)
{
    OneTileSub->OnMessage = [this](const TMessenger &) { Two.reset(); };
    SendGlobalKind(mkDatabaseLogoff);
    EXPECT_EQ(Receivers(), Names({"Main", "Database", "Files", "Inspector", "Objects", "One",
                                  "OneFilter", "OneTile", "OneWaterfall", "OneTileSub"}));
}

TEST_F(Messenger, FrameFreedByItsOwnHandlerEndsItsBroadcast)
{
    Two->OnMessage = [this](const TMessenger &) { Two.reset(); };
    SendGlobalKind(mkTemplate);
    EXPECT_EQ(Receivers().last(), QStringLiteral("Two"));
    EXPECT_EQ(Log.size(), 11);
}

TEST_F(Messenger, SenderFreedDuringTheSendIsHarmless)
{
    OneTile->OnMessage = [this](const TMessenger &messenger) {
        delete OneFilter;
        OneFilter = nullptr;
        EXPECT_EQ(messenger.Sender(), nullptr);
    };
    SendLocalKind(mkFilterEdit, OneFilter);
    EXPECT_EQ(Receivers(), Names({"One", "OneTile", "OneWaterfall", "OneTileSub"}));
}

TEST_F(Messenger, NestedSendsAreDeliveredBeforeTheOuterOneGoesOn)
{
    OneTile->OnMessage = [this](const TMessenger &messenger) {
        if (messenger.Kind() == mkFrameLoaded)
            SendLocalMessage(mkDirectRefresh, OneTile, QStringLiteral("Tile"),
                             {QStringLiteral("TBusWaterfall")});
    };
    SendLocalKind(mkFrameLoaded, One.get());
    EXPECT_EQ(Log, (QStringList{Entry("OneFilter", mkFrameLoaded, {}, QStringLiteral("One")),
                                Entry("OneTile", mkFrameLoaded, {}, QStringLiteral("One")),
                                Entry("OneWaterfall", mkDirectRefresh, QStringLiteral("Tile"),
                                      QStringLiteral("OneTile")),
                                Entry("OneWaterfall", mkFrameLoaded, {}, QStringLiteral("One")),
                                Entry("OneTileSub", mkFrameLoaded, {}, QStringLiteral("One"))}));
}

TEST_F(Messenger, MessengerSendsWhatItHolds)
{
    TMessenger messenger;
    messenger.SetKind(mkFilterChange);
    messenger.SetSender(TwoFilter);
    messenger.SetParameter(QStringLiteral("Old"));
    messenger.SetClasses({QStringLiteral("TBusTile")});
    messenger.SendLocal();
    EXPECT_EQ(Log, QStringList{Entry("TwoTile", mkFilterChange, QStringLiteral("Old"),
                                     QStringLiteral("TwoFilter"))});

    Log.clear();
    messenger.SetNoCheck(Two.get());
    messenger.SendLocal();
    messenger.SendGlobal();
    EXPECT_EQ(Log, QStringList{Entry("OneTile", mkFilterChange, QStringLiteral("Old"),
                                     QStringLiteral("TwoFilter"))});
}

#include "MessengerTest.moc"
