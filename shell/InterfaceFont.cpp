#include "InterfaceFont.h"

#include "QuillmereModelBridge.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace quillmere {

namespace {

// Qt knows the application font by a family name of its own, substituted with
// the two fonts: every text keeps that name, and a new order of the two
// reaches the texts already shown.
const QString family = QStringLiteral("Quillmere Interface");

// Qt keeps the fonts it resolved for a family name. It drops them, and lays
// out every text again, when an application font goes.
void forgetResolvedFonts() {
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/Quillmere/MaterialIcons-Regular.ttf"));
    QFontDatabase::removeApplicationFont(id);
}

} // namespace

void InterfaceFont::use(bool chinese) {
    const QString latin = QStringLiteral("Noto Sans");
    const QString han = QStringLiteral("Noto Sans CJK SC");
    const QStringList order = chinese ? QStringList{han, latin} : QStringList{latin, han};
    const QStringList previous = QFont::substitutes(family);
    if (previous == order) {
        return;
    }
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, order);
    if (QGuiApplication::font().families() != QStringList{family}) {
        QFont font = QGuiApplication::font();
        font.setFamilies({family});
        QGuiApplication::setFont(font);
    }
    // Only an earlier order can have been resolved. Forgetting loads the font
    // database, which an application without a window does not need yet.
    if (!previous.isEmpty()) {
        forgetResolvedFonts();
    }
}

void InterfaceFont::follow(const QuillmereModelBridge& bridge) {
    use(bridge.isChinese());
    QObject::connect(&bridge, &QuillmereModelBridge::isChineseChanged, &bridge,
                     [&bridge] { use(bridge.isChinese()); });
}

} // namespace quillmere
