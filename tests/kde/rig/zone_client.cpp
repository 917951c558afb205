// A D-Bus client of the KWin plugin for the end-to-end rows, reading lines on
// stdin and printing what it hears:
//   zones N,N,... [UNLOCK]  SetZones with these integers ("zones" alone:
//                   none) and that unlock mask (default 0)
//   release PUSH    Release
//   call METHOD SIG ARGS  a call of any signature, to try the plugin's checks:
//                   SIG is one of "", "u", "ai", "s", "aai"; ARGS as for zones
//   big N           SetZones with N integers
//   unlock MASK     from now on, release each push made with one of these
//                   modifiers held, as Quillmere does for its unlock key
//   quit
// Each answer is printed as "reply ..." or "error NAME", each Pushed as
// "pushed PUSH X Y MODIFIERS".

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const QString service = QStringLiteral("org.kde.KWin");
const QString path = QStringLiteral("/io/github/quillmere/KWin");
const QString interface = QStringLiteral("io.github.quillmere.KWin1");

QList<int> ints(const QString& text) {
    QList<int> list;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        list.append(part.toInt());
    }
    return list;
}

void print(const QDBusMessage& answer) {
    if (answer.type() == QDBusMessage::ErrorMessage) {
        std::cout << "error " << answer.errorName().toStdString() << " "
                  << answer.errorMessage().toStdString() << std::endl;
        return;
    }
    std::cout << "reply";
    for (const QVariant& value : answer.arguments()) {
        std::cout << " " << value.toString().toStdString();
    }
    std::cout << std::endl;
}

} // namespace

class Listener : public QObject {
    Q_OBJECT
public:
    uint unlock = 0;
public Q_SLOTS:
    void pushed(uint push, double x, double y, uint modifiers) {
        std::cout << "pushed " << push << " " << x << " " << y << " " << modifiers << std::endl;
        if (modifiers & unlock) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Release"));
            call << push;
            print(QDBusConnection::sessionBus().call(call));
        }
    }
    void vacated() { std::cout << "vacated" << std::endl; }
    void outputsChanged() { std::cout << "outputs-changed" << std::endl; }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Listener listener;
    bus.connect(service, path, interface, QStringLiteral("Pushed"), &listener,
                SLOT(pushed(uint, double, double, uint)));
    bus.connect(service, path, interface, QStringLiteral("Vacated"), &listener, SLOT(vacated()));
    bus.connect(service, path, interface, QStringLiteral("OutputsChanged"), &listener,
                SLOT(outputsChanged()));
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string raw;
        if (!std::getline(std::cin, raw)) {
            app.quit();
            return;
        }
        const QStringList words =
            QString::fromStdString(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            return;
        }
        const QString verb = words[0];
        QDBusMessage call;
        if (verb == QLatin1String("quit")) {
            app.quit();
            return;
        } else if (verb == QLatin1String("zones")) {
            call = QDBusMessage::createMethodCall(service, path, interface,
                                                  QStringLiteral("SetZones"));
            call << QVariant::fromValue(ints(words.value(1))) << words.value(2).toUInt();
        } else if (verb == QLatin1String("unlock")) {
            listener.unlock = words.value(1).toUInt();
            std::cout << "ok" << std::endl;
            return;
        } else if (verb == QLatin1String("release")) {
            call =
                QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Release"));
            call << words.value(1).toUInt();
        } else if (verb == QLatin1String("big")) {
            call = QDBusMessage::createMethodCall(service, path, interface,
                                                  QStringLiteral("SetZones"));
            call << QVariant::fromValue(QList<int>(words.value(1).toInt(), 7)) << 0u;
        } else if (verb == QLatin1String("call")) {
            call = QDBusMessage::createMethodCall(service, path, interface, words.value(1));
            const QString signature = words.value(2);
            if (signature == QLatin1String("u")) {
                call << words.value(3).toUInt();
            } else if (signature == QLatin1String("ai")) {
                call << QVariant::fromValue(ints(words.value(3)));
            } else if (signature == QLatin1String("s")) {
                call << words.value(3);
            } else if (signature == QLatin1String("aai")) {
                call << QVariant::fromValue(QList<QList<int>>{ints(words.value(3))});
            }
        } else {
            std::cout << "not understood" << std::endl;
            return;
        }
        print(bus.call(call));
    });
    std::cout << "connected " << bus.baseService().toStdString() << std::endl;
    return app.exec();
}

#include "zone_client.moc"
