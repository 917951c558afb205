// What a second launch (or any program of the user's) sends the running
// instance over its socket, in the pieces the socket hands over.
#include "FuzzTarget.h"
#include "LaunchRequestReader.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using quillmere::LaunchRequestReader;
using quillmere::fuzz::check;

namespace {

// What the stream up to its end asks for: the first line that is the request,
// unless a line before it (or the unfinished one) runs too long.
LaunchRequestReader::Heard expected(const std::string& stream) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = stream.find('\n', start);
        const std::size_t length = (end == std::string::npos ? stream.size() : end + 1) - start;
        if (length > std::size_t(LaunchRequestReader::longestLine)) {
            return LaunchRequestReader::Heard::refused;
        }
        if (end == std::string::npos) {
            return LaunchRequestReader::Heard::nothing;
        }
        if (stream.compare(start, length, "reopen\n") == 0) {
            return LaunchRequestReader::Heard::reopen;
        }
        start = end + 1;
    }
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    LaunchRequestReader reader;
    std::string stream;
    auto heard = LaunchRequestReader::Heard::nothing;
    while (input.remaining_bytes() > 0 && heard == LaunchRequestReader::Heard::nothing) {
        const std::string piece = input.ConsumeRandomLengthString(512);
        stream += piece;
        heard = reader.take(QByteArrayView(piece.data(), qsizetype(piece.size())));
        check(reader.pending() <= LaunchRequestReader::longestLine,
              "what is kept of an unfinished line stays small");
    }
    check(heard == expected(stream), "the request, or the refusal, as the stream says");
    return 0;
}
