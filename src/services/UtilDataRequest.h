#pragma once

class QObject;
class TCommand;

// Runs a request that a worksheet object built from its own properties and those of the filters
// it obeys. A request line holding a line separator can only come from what the stored
// worksheet gave (a "#13#10" in its text form): nothing is sent, and one message names the
// object and the property that holds the line break (or the request line when no property can
// be named). Otherwise the command runs with its messages.
bool RunDataRequest(QObject *object, TCommand &command);
