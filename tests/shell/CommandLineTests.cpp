/*
 * Checks how a command line becomes a request, and how requests and replies survive the text form
 * they take on the socket. The command-line cases run a list of arguments through the parser and
 * flatten the outcome to one line, so that a table row is just arguments and expected text. For a
 * command that line is the encoded request itself, which makes those rows depend on the encoder as
 * well as the parser. The remaining cases leave the parser out: good requests must come back
 * equal, malformed ones must be refused, and reply bytes must split into a status and a text.
 */
#include "CommandLine.h"
#include "ShellTestSupport.h"

#include <QTest>
#include <vector>

namespace quillmere::test {

namespace {

CommandLine parse(const QStringList& arguments) {
    // Takes the place of the program name in argv[0], so the arguments under test start at index
    // 1.
    std::vector<QByteArray> storage{"quillmere"};
    for (const QString& argument : arguments) {
        storage.push_back(argument.toUtf8());
    }
    // The pointers borrow bytes that storage owns, so storage has to stay alive and unchanged
    // until the parser returns. Unlike main's argv, this array has no null pointer after its last
    // argument: the parser must go by the count.
    std::vector<const char*> argv;
    for (const QByteArray& argument : storage) {
        argv.push_back(argument.constData());
    }
    return CommandLine::parse(int(argv.size()), argv.data());
}

// What a command line asks for, in one line: "pin DISPLAY", "invalid: why".
QString describe(const CommandLine& line) {
    switch (line.request) {
    case CommandLine::Request::run:
        return QStringLiteral("run");
    case CommandLine::Request::help:
        return QStringLiteral("help");
    case CommandLine::Request::version:
        return QStringLiteral("version");
    case CommandLine::Request::invalid:
        return QStringLiteral("invalid: ") + QString::fromStdString(line.problem);
    case CommandLine::Request::command:
        break;
    }
    std::string request = encodeRequest(line.command);
    // An encoded request ends in a line feed, which requestsRoundTrip checks. Dropping it turns
    // "pin 2\n" into the "pin 2" that a row expects.
    request.pop_back();
    return QString::fromStdString(request);
}

RemoteCommand command(RemoteCommand::Kind kind) {
    RemoteCommand made;
    made.kind = kind;
    return made;
}

} // namespace

class CommandLineTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("result");
        const auto row = [](const char* name, QStringList arguments, const char* result) {
            QTest::newRow(name) << arguments << QString::fromUtf8(result);
        };
        row("nothing", {}, "run");
        row("help", {"--help"}, "help");
        row("help wins over a command", {"--pin", "2", "-h"}, "help");
        // The bad value comes first, so it must not settle the result before the later --version
        // has been seen.
        row("version wins over a bad value", {"--prevent", "maybe", "--version"}, "version");
        row("pin under the pointer", {"--pin"}, "pin");
        row("pin by number", {"--pin", "2"}, "pin 2");
        row("pin by a name with spaces", {"--pin", "DELL U2720Q"}, "pin DELL U2720Q");
        row("pin attached", {"--pin=HDMI-1"}, "pin HDMI-1");
        row("pin attached, may start with a dash", {"--pin=-odd"}, "pin -odd");
        // What follows --pin is read as an option of its own, so the complaint is about --json and
        // not about a display. Only the attached form of the row above can give a name that starts
        // with a dash.
        row("pin, then an option is no display", {"--pin", "--json"},
            "invalid: option '--json' goes with '--status'");
        // An empty name is not the same as no name: --pin alone is a valid request, while --pin=
        // is refused.
        row("pin with an empty name", {"--pin="}, "invalid: invalid display '' for '--pin'");
        // Escaped, so that the problem stays the one line it is printed as
        // (found by fuzz/command_line).
        row("pin with a line break", {"--pin", "a\nb"},
            "invalid: invalid display 'a\\x0ab' for '--pin'");
        // A hex escape in a C++ literal takes in every hex digit that follows; this one ends after
        // 1b because the bracket is not a digit.
        row("an option with a terminal escape", {"--\x1b[2J"},
            "invalid: unrecognized option '--\\x1b[2J'");
        row("unpin", {"--unpin"}, "unpin");
        row("unpin takes nothing", {"--unpin=2"},
            "invalid: option '--unpin' doesn't allow an argument");
        // A detached value is not taken as belonging to --unpin, so it fails as a stray argument,
        // with the same message as a lone "2".
        row("unpin with an argument", {"--unpin", "2"}, "invalid: unexpected argument '2'");
        row("prevent on", {"--prevent", "on"}, "prevent on");
        row("prevent off attached", {"--prevent=off"}, "prevent off");
        row("prevent toggle", {"--prevent", "toggle"}, "prevent toggle");
        row("prevent without a value", {"--prevent"},
            "invalid: option '--prevent' requires an argument (on, off or toggle)");
        row("prevent with a bad value", {"--prevent", "yes"},
            "invalid: invalid argument 'yes' for '--prevent'; valid arguments are 'on', 'off' "
            "and 'toggle'");
        row("prevent is case-sensitive", {"--prevent=ON"},
            "invalid: invalid argument 'ON' for '--prevent'; valid arguments are 'on', 'off' "
            "and 'toggle'");
        row("status", {"--status"}, "status");
        row("status as JSON", {"--status", "--json"}, "status json");
        row("JSON first", {"--json", "--status"}, "status json");
        row("JSON alone", {"--json"}, "invalid: option '--json' goes with '--status'");
        row("quit", {"--quit"}, "quit");
        row("two commands", {"--unpin", "--quit"},
            "invalid: options '--unpin' and '--quit' cannot be given together");
        row("the same command twice", {"--status", "--status"},
            "invalid: options '--status' and '--status' cannot be given together");
        // Starts with the valid --pin, so this fails if options are ever matched by their
        // beginning.
        row("unknown option", {"--pinned"}, "invalid: unrecognized option '--pinned'");
        row("an argument alone", {"2"}, "invalid: unexpected argument '2'");
        // macOS may add an argument of this form when it launches an application, so it has to
        // count as no argument at all.
        row("the Finder's serial number", {"-psn_0_12345"}, "run");
    }
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, result);
        QCOMPARE(describe(parse(arguments)), result);
    }

    // Every command goes over the socket and comes back the same.
    void requestsRoundTrip() {
        using Kind = RemoteCommand::Kind;
        std::vector<RemoteCommand> commands;
        // These kinds are sent with no further field set. Prevent is missing here because it is
        // built below, once with each of its values.
        for (const Kind kind : {Kind::reopen, Kind::pin, Kind::unpin, Kind::status, Kind::quit}) {
            commands.push_back(command(kind));
        }
        RemoteCommand pin = command(Kind::pin);
        // The spaces and the non-ASCII characters make sure that the whole rest of the line is
        // taken as the name, byte for byte.
        pin.display = "DELL U2720Q (2) “主要”";
        commands.push_back(pin);
        for (const auto how : {RemoteCommand::Prevent::on, RemoteCommand::Prevent::off,
                               RemoteCommand::Prevent::toggle}) {
            RemoteCommand prevent = command(Kind::prevent);
            prevent.prevent = how;
            commands.push_back(prevent);
        }
        RemoteCommand json = command(Kind::status);
        json.json = true;
        commands.push_back(json);
        for (const RemoteCommand& sent : commands) {
            std::string line = encodeRequest(sent);
            QVERIFY(line.ends_with('\n'));
            line.pop_back();
            // Comparing optionals makes a refused request a plain mismatch, with no access to an
            // empty result.
            QCOMPARE(decodeRequest(line), std::optional(sent));
        }
    }

    void malformedRequestsAreRefused() {
        for (const std::string_view line :
             {"", "pin ", "prevent", "prevent maybe", "status yaml", "REOPEN", "reopen ",
              "quit now", "pin a\rb", "unpin 2"}) {
            QVERIFY2(!decodeRequest(line), std::string(line).c_str());
        }
        // The length is given because a view made from the literal alone would end at the zero
        // byte and hold "pin a", a valid request.
        QVERIFY(!decodeRequest(std::string_view("pin a\0b", 7)));
        // The name alone fills the limit, so with "pin " in front the line is four characters too
        // long.
        QVERIFY(!decodeRequest("pin " + std::string(maxRemoteRequestLength, 'x')));
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("text");
        // The first line is the status and everything after it is the text, whose own line end is
        // kept.
        QTest::newRow("success with text")
            << QByteArray("0\n{\"running\":true}\n") << 0 << QByteArray("{\"running\":true}\n");
        QTest::newRow("refusal") << QByteArray("2\nno display 'x'\n") << 2
                                 << QByteArray("no display 'x'\n");
        QTest::newRow("no text") << QByteArray("0\n") << 0 << QByteArray();
        QTest::newRow("no status") << QByteArray("\nx") << -1 << QByteArray();
        QTest::newRow("no line end") << QByteArray("0") << -1 << QByteArray();
        // The expected -1 means a refusal here too, not a status decoded as minus one.
        QTest::newRow("negative") << QByteArray("-1\n") << -1 << QByteArray();
        QTest::newRow("beyond a byte") << QByteArray("256\n") << -1 << QByteArray();
        QTest::newRow("not a number") << QByteArray("ok\n") << -1 << QByteArray();
    }
    void replies() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QByteArray, text);
        const auto reply = decodeReply(std::string_view(bytes.constData(), bytes.size()));
        // A negative status in the table marks bytes that must not decode; the text column is then
        // ignored.
        if (status < 0) {
            QVERIFY(!reply);
            return;
        }
        QVERIFY(reply);
        QCOMPARE(reply->status, status);
        QCOMPARE(QByteArray::fromStdString(reply->text), text);
        QCOMPARE(decodeReply(encodeReply(*reply)), reply);
    }
};

namespace {
// The constant exists for its initializer, which calls registerTest while the program's statics
// are being set up.
const bool registered = registerTest<CommandLineTests>();
}

} // namespace quillmere::test

#include "CommandLineTests.moc"
