/*
 * Builds a D-Bus link inside one process, with a Qt server at one end and a raw libdbus connection
 * at the other, and sends messages across it whose bodies are drawn from the fuzzer's input. A
 * body follows the signature the caller expects, or one close to it, and is filled recursively,
 * type by type. call() carries a message from libdbus to a catching object on the Qt side; reply()
 * has Qt ask and libdbus answer. Either way the caller gets the message as QtDBus decoded it.
 */
#include "DBusPeer.h"

#include "FuzzTarget.h"

#include <QCoreApplication>
#include <QDBusPendingCall>
#include <QDir>
#include <dbus/dbus.h>
#include <optional>

namespace quillmere::fuzz {

namespace {

// Depth at which values stop nesting: arrays are then left empty and variants hold a plain int.
// Variants can hold variants, so the recursion needs this bound.
constexpr int deepest = 6;

// Types a variant may hold, and what a signature's type may turn into.
const char* const variantTypes[] = {"i",  "u",     "s",    "b",      "d",       "x",  "t",  "y",
                                    "n",  "q",     "o",    "g",      "v",       "as", "ai", "au",
                                    "ad", "a{sv}", "(ii)", "(iiii)", "a(iiii)", "ay"};
constexpr char basicCodes[] = "ybnqiuxtdsogv";

std::string text(FuzzedDataProvider& input) {
    std::string bytes = input.ConsumeRandomLengthString(24);
    // D-Bus strings are UTF-8 without NUL; any other byte becomes a letter of
    // two bytes, so lengths vary too.
    std::string utf8;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            utf8 += '0';
        } else if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += "\xc3\xa9";
        }
    }
    return utf8;
}

void appendValue(DBusMessageIter* out, DBusSignatureIter* type, FuzzedDataProvider& input,
                 int depth);

// type stands on the container itself and is recursed into for its contents. signature is the
// element type for an array and null for a struct or dict entry, as libdbus requires.
void appendContainer(DBusMessageIter* out, int kind, const char* signature, DBusSignatureIter* type,
                     FuzzedDataProvider& input, int depth) {
    DBusMessageIter inner;
    check(dbus_message_iter_open_container(out, kind, signature, &inner) != FALSE,
          "a container opens");
    DBusSignatureIter fields;
    dbus_signature_iter_recurse(type, &fields);
    if (kind == DBUS_TYPE_ARRAY) {
        // An array has one element type, repeated 0 to 6 times. Nothing keeps dict keys apart, so
        // an a{sv} can hold the same key twice.
        const int count = depth >= deepest ? 0 : input.ConsumeIntegralInRange(0, 6);
        for (int i = 0; i < count; ++i) {
            DBusSignatureIter element = fields;
            appendValue(&inner, &element, input, depth + 1);
        }
    } else {
        do {
            appendValue(&inner, &fields, input, depth + 1);
        } while (dbus_signature_iter_next(&fields) != FALSE);
    }
    check(dbus_message_iter_close_container(out, &inner) != FALSE, "a container closes");
}

// Appends one complete value of the type under the iterator and leaves that iterator where it is;
// moving to the next type is the caller's job.
void appendValue(DBusMessageIter* out, DBusSignatureIter* type, FuzzedDataProvider& input,
                 int depth) {
    const int code = dbus_signature_iter_get_current_type(type);
    switch (code) {
    case DBUS_TYPE_BYTE: {
        const auto v = input.ConsumeIntegral<std::uint8_t>();
        dbus_message_iter_append_basic(out, code, &v);
        return;
    }
    case DBUS_TYPE_BOOLEAN: {
        // libdbus reads four bytes through the pointer, so the value must be a dbus_bool_t and not
        // a C++ bool.
        const dbus_bool_t v = input.ConsumeBool();
        dbus_message_iter_append_basic(out, code, &v);
        return;
    }
    case DBUS_TYPE_INT16:
    case DBUS_TYPE_UINT16: {
        const auto v = input.ConsumeIntegral<std::uint16_t>();
        dbus_message_iter_append_basic(out, code, &v);
        return;
    }
    case DBUS_TYPE_INT32:
    case DBUS_TYPE_UINT32: {
        // Small numbers most often, every one sometimes.
        const auto v = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint32_t>(0, 4000)
                                           : input.ConsumeIntegral<std::uint32_t>();
        dbus_message_iter_append_basic(out, code, &v);
        return;
    }
    case DBUS_TYPE_INT64:
    case DBUS_TYPE_UINT64: {
        const auto v = input.ConsumeIntegral<std::uint64_t>();
        dbus_message_iter_append_basic(out, code, &v);
        return;
    }
    case DBUS_TYPE_DOUBLE: {
        double v = 0;
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            v = input.ConsumeIntegralInRange(0, 8);
            break;
        case 1:
            v = input.ConsumeFloatingPoint<double>();
            break;
        case 2:
            v = input.ConsumeIntegralInRange(1, 16) / 8.0;
            break;
        default: {
            const auto bits = input.ConsumeIntegral<std::uint64_t>();
            std::memcpy(&v, &bits, sizeof v); // NaNs and infinities too
        }
        }
        dbus_message_iter_append_basic(out, code, &v);
        return;
    }
    case DBUS_TYPE_STRING: {
        const std::string v = text(input);
        // For strings libdbus wants the address of the char pointer, and it copies the text before
        // v goes away.
        const char* p = v.c_str();
        dbus_message_iter_append_basic(out, code, &p);
        return;
    }
    case DBUS_TYPE_OBJECT_PATH: {
        const char* p = input.ConsumeBool() ? "/" : "/org/gnome/Mutter";
        dbus_message_iter_append_basic(out, code, &p);
        return;
    }
    case DBUS_TYPE_SIGNATURE: {
        const char* p = input.ConsumeBool() ? "i" : "a{sv}";
        dbus_message_iter_append_basic(out, code, &p);
        return;
    }
    case DBUS_TYPE_VARIANT: {
        const char* inner = depth >= deepest
                                ? "i"
                                : variantTypes[input.ConsumeIntegralInRange<std::size_t>(
                                      0, std::size(variantTypes) - 1)];
        DBusMessageIter held;
        check(dbus_message_iter_open_container(out, code, inner, &held) != FALSE,
              "a variant opens");
        DBusSignatureIter innerType;
        dbus_signature_iter_init(&innerType, inner);
        appendValue(&held, &innerType, input, depth + 1);
        check(dbus_message_iter_close_container(out, &held) != FALSE, "a variant closes");
        return;
    }
    case DBUS_TYPE_ARRAY: {
        DBusSignatureIter element;
        dbus_signature_iter_recurse(type, &element);
        // For a{sv} this yields {sv}, the element signature that opening the array needs. libdbus
        // allocates it, so it is freed once the array is closed.
        char* signature = dbus_signature_iter_get_signature(&element);
        appendContainer(out, code, signature, type, input, depth);
        dbus_free(signature);
        return;
    }
    case DBUS_TYPE_STRUCT:
    case DBUS_TYPE_DICT_ENTRY:
        appendContainer(out, code, nullptr, type, input, depth);
        return;
    default:
        // Codes without a case, such as h for file descriptors, must stay out of variantTypes,
        // basicCodes and the expected signatures.
        check(false, "a type the builder knows");
    }
}

// The expected signature, or one with a type changed, taken out or added.
std::string signatureNear(const std::string& expected, FuzzedDataProvider& input) {
    if (input.ConsumeIntegralInRange(0, 3) != 0 || expected.empty()) {
        return expected;
    }
    std::string changed = expected;
    const std::size_t at = input.ConsumeIntegralInRange<std::size_t>(0, changed.size() - 1);
    const char code =
        basicCodes[input.ConsumeIntegralInRange<std::size_t>(0, sizeof basicCodes - 2)];
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        changed[at] = code;
        break;
    case 1:
        changed.erase(at, 1);
        break;
    default:
        changed.insert(at, 1, code);
    }
    // A change can break the syntax, as when a{sv} loses its closing brace, and then the expected
    // signature is used. Erasing the only type leaves an empty signature, which is valid.
    return dbus_signature_validate(changed.c_str(), nullptr) != FALSE ? changed : expected;
}

// Holds on to the calls that reach it, as an object of the application would
// be handed them.
class Catcher final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning true tells QtDBus the call is dealt with, so it sends no error of its own.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        caught = message;
        return true;
    }
    std::optional<QDBusMessage> caught;
};

} // namespace

DBusPeer& DBusPeer::instance() {
    // These statics are built in order and destroyed in reverse, so the link goes before the
    // application it relies on. QCoreApplication keeps referring to argc and argv, so they must
    // live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static DBusPeer link;
    return link;
}

DBusPeer::DBusPeer() : server_(QStringLiteral("unix:tmpdir=%1").arg(QDir::tempPath())) {
    check(server_.isConnected(), "the server listens");
    QObject::connect(&server_, &QDBusServer::newConnection,
                     [this](const QDBusConnection& connection) {
                         qt_ = std::make_unique<QDBusConnection>(connection);
                     });
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other users of libdbus, so the destructor may close
    // it.
    peer_ = dbus_connection_open_private(server_.address().toUtf8().constData(), &error);
    check(peer_ != nullptr, "libdbus connects");
    // Both ends must take turns for the handshake to finish: libdbus moves its bytes, waiting up
    // to 10 ms, then Qt handles its events, until the lambda above has stored the connection.
    while (!qt_) {
        dbus_connection_read_write(peer_, 10);
        QCoreApplication::processEvents();
    }
    catcher_ = std::make_unique<Catcher>();
    check(qt_->registerVirtualObject(QStringLiteral("/fuzz"), catcher_.get()),
          "the catcher is there");
}

void DBusPeer::appendBody(DBusMessage* message, const std::string& expected,
                          FuzzedDataProvider& input) {
    const std::string signature = signatureNear(expected, input);
    DBusMessageIter body;
    dbus_message_iter_init_append(message, &body);
    DBusSignatureIter type;
    if (!signature.empty()) {
        dbus_signature_iter_init(&type, signature.c_str());
        // A signature such as ua{sv} holds several complete types, and each becomes one argument.
        do {
            appendValue(&body, &type, input, 0);
        } while (dbus_signature_iter_next(&type) != FALSE);
    }
}

QDBusMessage DBusPeer::call(const std::string& member, const std::string& expected,
                            FuzzedDataProvider& input) {
    auto& catcher = static_cast<Catcher&>(*catcher_);
    // Cleared first, so that the loop below waits for this call and is not satisfied by an earlier
    // one.
    catcher.caught.reset();
    DBusMessage* call = dbus_message_new_method_call(nullptr, "/fuzz", "fuzz.Peer", member.c_str());
    dbus_message_set_no_reply(call, TRUE);
    appendBody(call, expected, input);
    check(dbus_connection_send(peer_, call, nullptr) != FALSE, "the call goes out");
    dbus_connection_flush(peer_);
    dbus_message_unref(call);
    while (!catcher.caught) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1000);
    }
    return *catcher.caught;
}

DBusPeer::~DBusPeer() {
    // libdbus demands that a private connection is closed before its last reference is dropped.
    dbus_connection_close(peer_);
    dbus_connection_unref(peer_);
}

QDBusMessage DBusPeer::reply(const std::string& expected, FuzzedDataProvider& input) {
    // Asked asynchronously, because the answer has to come from this same thread; a blocking call
    // would wait for itself.
    const QDBusPendingCall pending = qt_->asyncCall(QDBusMessage::createMethodCall(
        QString(), QStringLiteral("/fuzz"), QStringLiteral("fuzz.Peer"), QStringLiteral("Ask")));
    DBusMessage* call = nullptr;
    while (call == nullptr) {
        check(dbus_connection_read_write(peer_, 1000) != FALSE, "the link stays up");
        call = dbus_connection_pop_message(peer_);
        if (call != nullptr && dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
            dbus_message_unref(call);
            call = nullptr;
        }
    }
    // The return message takes its reply serial from the call, which is how Qt pairs the two, so
    // the call can be released right after.
    DBusMessage* answer = dbus_message_new_method_return(call);
    dbus_message_unref(call);
    appendBody(answer, expected, input);
    check(dbus_connection_send(peer_, answer, nullptr) != FALSE, "the reply goes out");
    dbus_connection_flush(peer_);
    dbus_message_unref(answer);
    // Copies of a pending call share its state; this one is non-const, as waitForFinished needs.
    // The wait must come after the reply has been flushed.
    QDBusPendingCall waiting = pending;
    waiting.waitForFinished();
    return waiting.reply();
}

} // namespace quillmere::fuzz
