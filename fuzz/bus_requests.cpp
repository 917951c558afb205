// Calls of the running instance's own D-Bus methods, as any program on the
// session bus may make them: which command each asks for, or why it is
// refused.
#include "BusRequest.h"
#include "DBusPeer.h"
#include "FuzzTarget.h"

using quillmere::fuzz::check;

namespace {

struct Method {
    const char* member;
    const char* signature;
};
constexpr Method methods[] = {{"Pin", "s"},   {"Unpin", ""},   {"Prevent", "s"}, {"Quit", ""},
                              {"Status", ""}, {"Reopen", "s"}, {"Pin", "ss"}};

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    quillmere::fuzz::DBusPeer& link = quillmere::fuzz::DBusPeer::instance();
    if (size == 0) {
        return 0;
    }
    FuzzedDataProvider input(data, size);
    const Method& method =
        methods[input.ConsumeIntegralInRange<std::size_t>(0, std::size(methods) - 1)];
    const QDBusMessage call = link.call(method.member, method.signature, input);
    const auto request =
        quillmere::BusRequest::of(call, QStringLiteral("io.github.quillmere.Quillmere1"));
    check(request.command.has_value() == request.errorName.isEmpty(),
          "a command, or an error that refuses it");
    if (request.command) {
        // The instance runs it as it runs the same request from its socket.
        std::string line = quillmere::encodeRequest(*request.command);
        line.pop_back();
        check(quillmere::decodeRequest(line) == request.command,
              "the command as a later launch would send it");
    }
    return 0;
}
