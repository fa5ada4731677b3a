#include "Messenger.h"

#include "ClassRegistry.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"

namespace {

// The workbench registered at start-up. The bus is a process-wide service like the globals;
// the workbench's own destructor clears this when it goes away.
IMessengerWorkbench *RegisteredWorkbench = nullptr;

using TReceiverList = QList<QPointer<QObject>>;

IMessengerReceiver *ReceiverOf(QObject *object)
{
    return dynamic_cast<IMessengerReceiver *>(object);
}

IMessengerFrame *FrameOf(QObject *object)
{
    return dynamic_cast<IMessengerFrame *>(object);
}

// Whether the message's class filter lets the object through: without a filter every object,
// with one only objects of exactly a listed class.
bool ClassAccepted(const TStringArray &classes, const QObject *object)
{
    return classes.isEmpty() || classes.contains(GlobalClassRegistry().StoredClassName(object));
}

// Delivery to one receiver: never to the sender, and only through the class filter.
void Deliver(const TMessenger &messenger, QObject *object)
{
    if (!object || object == messenger.Sender())
        return;
    IMessengerReceiver *receiver = ReceiverOf(object);
    if (!receiver || !ClassAccepted(messenger.Classes(), object))
        return;
    receiver->SetMessenger(messenger);
}

// Handlers may free other receivers or send further messages, so every list is taken as
// guarded pointers before the first handler runs and a freed entry is passed over.
void DeliverAll(const TMessenger &messenger, const TReceiverList &receivers)
{
    for (const QPointer<QObject> &receiver : receivers) {
        if (receiver)
            Deliver(messenger, receiver);
    }
}

TReceiverList Guarded(const QObjectList &objects, bool receiversOnly)
{
    TReceiverList result;
    result.reserve(objects.size());
    for (QObject *object : objects) {
        if (object && (!receiversOnly || ReceiverOf(object)))
            result.append(object);
    }
    return result;
}

// The receivers among the objects that the message's class filter lets through (a class does
// not change, so those it stops are dropped before the costlier cast).
TReceiverList Receivers(const TMessenger &messenger, const QObjectList &objects)
{
    const TStringArray classes = messenger.Classes();
    TReceiverList result;
    for (QObject *object : objects) {
        if (object && ClassAccepted(classes, object) && ReceiverOf(object))
            result.append(object);
    }
    return result;
}

// Into one worksheet: the frame itself, then the components it owns directly.
void Broadcast(const TMessenger &messenger, QObject *root)
{
    if (!root || root == messenger.NoCheck())
        return;
    const QPointer<QObject> guard(root);
    Deliver(messenger, root);
    if (!guard)
        return;
    // Collected after the frame's own handler ran, as the frame may have changed what it owns.
    if (const IMessengerFrame *frame = FrameOf(root))
        DeliverAll(messenger, Receivers(messenger, frame->MessengerComponents()));
}

} // namespace

IMessengerWorkbench::~IMessengerWorkbench()
{
    if (RegisteredWorkbench == this)
        RegisteredWorkbench = nullptr;
}

void SetMessengerWorkbench(IMessengerWorkbench *workbench)
{
    RegisteredWorkbench = workbench;
}

IMessengerWorkbench *MessengerWorkbench()
{
    return RegisteredWorkbench;
}

bool IsMessengerReceiver(const QObject *object)
{
    return dynamic_cast<const IMessengerReceiver *>(object) != nullptr;
}

QObject *MessengerFrameOf(QObject *sender)
{
    if (!sender)
        return nullptr;
    if (FrameOf(sender))
        return sender;
    // The owning frame is the nearest frame up the parent chain, whatever control the sender
    // sits in; it must own the sender directly (a part of a component is not the frame's).
    for (QObject *parent = sender->parent(); parent; parent = parent->parent()) {
        if (IMessengerFrame *frame = FrameOf(parent))
            return frame->MessengerOwns(sender) ? parent : nullptr;
    }
    return nullptr;
}

void TMessenger::SendLocal() const
{
    if (!FSender)
        return;
    // Every receiver that queries answers the same user action.
    const TUserAction action;
    Broadcast(*this, MessengerFrameOf(FSender));
}

void TMessenger::SendGlobal() const
{
    const IMessengerWorkbench *workbench = RegisteredWorkbench;
    if (!workbench)
        return;
    const TUserAction action;
    Deliver(*this, workbench->MessengerMainWindow());

    // A handler may have closed the program's windows meanwhile: ask again at each step.
    workbench = RegisteredWorkbench;
    if (!workbench)
        return;
    if (DesktopMode)
        DeliverAll(*this, Guarded(workbench->MessengerSidePanels(), false));

    workbench = RegisteredWorkbench;
    if (!workbench)
        return;
    const TReceiverList frames = Guarded(workbench->MessengerVisibleFrames(), false);
    for (const QPointer<QObject> &frame : frames) {
        if (frame)
            Broadcast(*this, frame);
    }
}

void SendLocalKind(TMessengerKind kind, QObject *sender)
{
    SendLocalMessage(kind, sender, QString(), TStringArray());
}

void SendLocalMessage(TMessengerKind kind, QObject *sender, const QString &parameter,
                      const TStringArray &classes)
{
    if (!sender)
        return;
    TMessenger messenger;
    messenger.SetKind(kind);
    messenger.SetSender(sender);
    messenger.SetParameter(parameter);
    messenger.SetClasses(classes);
    messenger.SendLocal();
}

void SendGlobalKind(TMessengerKind kind)
{
    SendGlobalMessage(kind, nullptr, QString(), nullptr, TStringArray());
}

void SendGlobalMessage(TMessengerKind kind, QObject *sender, const QString &parameter,
                       QObject *noCheck, const TStringArray &classes)
{
    TMessenger messenger;
    messenger.SetKind(kind);
    messenger.SetSender(sender);
    messenger.SetParameter(parameter);
    messenger.SetNoCheck(noCheck);
    messenger.SetClasses(classes);
    messenger.SendGlobal();
}
