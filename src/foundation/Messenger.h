#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "UtilTypes.h"

// What a message tells; the ordinal values 0 to 10 are fixed.
enum TMessengerKind
{
    mkNone,           // never sent; the kind of a new message
    mkDatabaseLogon,  // a logon succeeded; to the whole program
    mkDatabaseLogoff, // the logon ended or was lost; to the whole program
    mkDesignerChange, // design mode was switched on or off; to the whole program
    mkDirectRefresh,  // a data object has new data; to the tiles and waterfalls of its worksheet
    mkFilterChange,   // a filter was renamed or removed; inside its worksheet
    mkFilterEdit,     // a filter's selection changed; in its worksheet and to all others
    mkFilterSync,     // a worksheet read its view settings; inside it, before mkFrameLoaded
    mkFrameLoaded,    // a worksheet finished loading; inside it
    mkFrameRefresh,   // a worksheet's data are to be fetched again; inside it
    mkTemplate,       // the worksheet template changed; inside the worksheet and everywhere
};

class TMessenger;

// A receiver of messages. An object takes part in the bus by implementing this interface
// (found by cast, not by a common base class); SetMessenger is its handler and runs at once.
// The messenger is only valid during the call: keep nothing of it.
class IMessengerReceiver
{
public:
    virtual ~IMessengerReceiver() = default;
    virtual void SetMessenger(const TMessenger &messenger) = 0;
};

// A worksheet as the bus sees it: the root of a local send. The worksheet frame implements it.
class IMessengerFrame
{
public:
    virtual ~IMessengerFrame() = default;
    // The components the worksheet owns directly, in ownership order, whichever control they
    // sit in.
    virtual QObjectList MessengerComponents() const = 0;
    // Whether the object, which sits below the worksheet, is one of its MessengerComponents. A
    // worksheet that can tell without listing them all overrides this.
    virtual bool MessengerOwns(const QObject *object) const
    {
        return MessengerComponents().contains(object);
    }
};

// The program's windows as a global send walks them. The workbench implements it and
// registers it once at start-up with SetMessengerWorkbench.
class IMessengerWorkbench
{
public:
    // A registered workbench that goes away unregisters itself.
    virtual ~IMessengerWorkbench();
    // The main window; none before it exists.
    virtual QObject *MessengerMainWindow() const = 0;
    // The side panels of the desktop layout in the order database, files, inspector, objects
    // (those that exist).
    virtual QObjectList MessengerSidePanels() const = 0;
    // The worksheet frames of the visible tabs of open worksheets, in tab order.
    virtual QObjectList MessengerVisibleFrames() const = 0;
};

// Registers the workbench that global sends walk (none: global sends reach no one). Not owned.
void SetMessengerWorkbench(IMessengerWorkbench *workbench);
IMessengerWorkbench *MessengerWorkbench();

// The message object: the sender creates it, sends it and frees it.
class TMessenger
{
public:
    TMessenger() = default;
    TMessenger(const TMessenger &) = delete;
    TMessenger &operator=(const TMessenger &) = delete;

    // The object that sends; it never receives its own message.
    QObject *Sender() const { return FSender; }
    void SetSender(QObject *sender) { FSender = sender; }
    TMessengerKind Kind() const { return FKind; }
    void SetKind(TMessengerKind kind) { FKind = kind; }
    // Meaning set by the kind (for mkDirectRefresh the sending object's name).
    QString Parameter() const { return FParameter; }
    void SetParameter(const QString &parameter) { FParameter = parameter; }
    // A worksheet frame that the message skips with everything it owns; none skips nothing.
    QObject *NoCheck() const { return FNoCheck; }
    void SetNoCheck(QObject *frame) { FNoCheck = frame; }
    // Stored class names of the receivers (exact class, not subclasses); empty: every receiver.
    TStringArray Classes() const { return FClasses; }
    void SetClasses(const TStringArray &classes) { FClasses = classes; }

    // Delivers within the sender's worksheet: the sender itself when it is a worksheet frame,
    // else the frame that owns the sender; nothing when there is none.
    void SendLocal() const;
    // Delivers to the main window, in the desktop layout to the four side panels, then into the
    // worksheet of every visible tab.
    void SendGlobal() const;

private:
    QPointer<QObject> FSender;
    TMessengerKind FKind = mkNone;
    QString FParameter;
    QPointer<QObject> FNoCheck;
    TStringArray FClasses;
};

void SendLocalKind(TMessengerKind kind, QObject *sender);
void SendLocalMessage(TMessengerKind kind, QObject *sender, const QString &parameter,
                      const TStringArray &classes);
void SendGlobalKind(TMessengerKind kind);
void SendGlobalMessage(TMessengerKind kind, QObject *sender, const QString &parameter,
                       QObject *noCheck, const TStringArray &classes);

// Whether the object receives messages.
bool IsMessengerReceiver(const QObject *object);
// The worksheet frame a local send from this object goes to; null when there is none.
QObject *MessengerFrameOf(QObject *sender);
