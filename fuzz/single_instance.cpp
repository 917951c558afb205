// What a later launch (or any program of the user's) sends the running
// instance over its socket, and what the instance answers: the request line
// and the reply as each side decodes them.
#include "FuzzTarget.h"
#include "RemoteCommand.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using quillmere::fuzz::check;

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    FuzzedDataProvider input(data, size);
    const std::string line = input.ConsumeRandomLengthString(quillmere::maxRemoteRequestLength + 8);
    if (const auto command = decodeRequest(line)) {
        // A request is read only as the line a later launch sends for it.
        check(encodeRequest(*command) == line + "\n", "a request reads as it is sent");
        check(!command->display || isAcceptableDisplayArgument(*command->display),
              "a display as the user may name one");
    }
    const std::string answer = input.ConsumeRemainingBytesAsString();
    if (const auto reply = decodeReply(answer)) {
        check(reply->status >= 0 && reply->status <= 255, "an exit status");
        check(decodeReply(encodeReply(*reply)) == reply, "a reply reads back as it is sent");
    }
    return 0;
}
