// Routing of received data messages: each payload checked against its layout, each order against the
// sender's rights, then handed to the receiver.
#pragma once

#include <stdint.h>
#include "ConfDataReceiver.h"

enum ConfDataResult
{
    CDR_HANDLED,      // handed to the receiver
    CDR_UNKNOWN_CODE, // outside the 40 data-message codes
    CDR_UNUSED_TYPE,  // a type nobody sends, or one the client does not handle
    CDR_MALFORMED,    // shorter than its layout, a length that lies, a value outside its range
    CDR_NOT_ALLOWED,  // the sender may not give this order
};

// Who may send a type.
enum SenderRule
{
    SENDER_ANYONE,
    SENDER_CHAIR,              // user type 0
    SENDER_PRESENTER,          // presenter state 2
    SENDER_CHAIR_OR_PRESENTER,
};

SenderRule SenderRuleFor(int nType);
// Whether the record satisfies the rule; a missing record satisfies only SENDER_ANYONE.
bool SenderSatisfies(SenderRule rule, const ConfUserInfo* pSender);

// Checks one received message and hands it to the receiver. Reads no byte outside pData[0 .. wLen).
ConfDataResult RouteConfData(IConfDataReceiver& receiver, uint16_t wTarget, uint16_t wSender, uint16_t wCode,
                             const uint8_t* pData, uint16_t wLen);

// A short word for the trace log.
const char* ConfDataResultText(ConfDataResult result);
