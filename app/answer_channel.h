#pragma once

#include <cstdio>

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

    bool IsOpen() const { return _out != nullptr; }
    // One answer, one line, flushed at once.
    void Write(const Json& answer);

private:
    std::FILE* _out = nullptr;
};

}  // namespace app
