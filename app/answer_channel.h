#pragma once

#include "app/request.h"

namespace app {

// In automation mode standard output carries answers only: the channel keeps
// its own copy of the stream and points descriptor 1 at standard error, so
// that a stray print anywhere in the process cannot corrupt the protocol.
class AnswerChannel {
public:
    AnswerChannel();
    ~AnswerChannel();
    AnswerChannel(const AnswerChannel&) = delete;
    AnswerChannel& operator=(const AnswerChannel&) = delete;

    bool IsOpen() const { return _out >= 0; }
    // One answer, one line, written at once. False once a write has failed
    // (standard output full or its reader gone): the first failure is an
    // error line in the log, and nothing more is written.
    bool Write(const Json& answer);

private:
    int _out = -1;
    bool _failed = false;
};

}  // namespace app
