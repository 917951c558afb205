#include "QuillmereTextLanguage.h"

#include "engine/QuillmereLanguage.h"
#include "engine/QuillmerePreferences.h"

namespace quillmere {

QuillmereTextLanguage::QuillmereTextLanguage(const platform::SettingsStore& settings,
                                             const platform::LanguageSource& languages,
                                             QObject* parent)
    : QObject(parent), settings_(settings), languages_(languages) {
    refresh();
}

void QuillmereTextLanguage::refresh() {
    const bool chinese = localized(QuillmerePreferences::appLanguage(settings_), "english",
                                   "chinese", languages_) == "chinese";
    if (chinese != isChinese_) {
        isChinese_ = chinese;
        Q_EMIT isChineseChanged();
    }
}

} // namespace quillmere
