#include "QtSettingsStore.h"

#include <QFileInfo>
#include <QMetaType>

namespace quillmere {

namespace {

QString qKey(const std::string& key) {
    return QString::fromStdString(key);
}

std::optional<bool> booleanWord(const QString& text) {
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

} // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(QString()) {}

QtSettingsStore::QtSettingsStore(const QString& fileName) : fileName_(fileName), settings_(open()) {
    const QFileInfo file(settings_->fileName());
    // QSettings reads an unreadable file as empty and would write over it.
    const bool unreadable = file.exists() && (!file.isFile() || !file.isReadable());
    holding_ = unreadable || settings_->status() != QSettings::NoError;
}

QtSettingsStore::~QtSettingsStore() = default;

std::unique_ptr<QSettings> QtSettingsStore::open() const {
    if (fileName_.isEmpty()) {
        // The native format on Linux is this INI file with the .conf suffix.
        return std::make_unique<QSettings>(QStringLiteral("Quillmere"),
                                           QStringLiteral("Quillmere"));
    }
    return std::make_unique<QSettings>(fileName_, QSettings::IniFormat);
}

std::optional<QVariant> QtSettingsStore::value(const std::string& key) const {
    if (auto it = unsaved_.find(qKey(key)); it != unsaved_.end()) {
        return it->second;
    }
    QVariant stored = settings_->value(qKey(key));
    if (!stored.isValid()) {
        return std::nullopt;
    }
    return stored;
}

std::optional<std::string> QtSettingsStore::readString(const std::string& key) const {
    auto stored = value(key);
    if (!stored || stored->typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QString text = stored->toString();
    if (booleanWord(text)) {
        return std::nullopt;
    }
    return text.toStdString();
}

std::optional<bool> QtSettingsStore::readBool(const std::string& key) const {
    auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    if (stored->typeId() == QMetaType::Bool) {
        return stored->toBool();
    }
    if (stored->typeId() == QMetaType::QString) {
        return booleanWord(stored->toString());
    }
    return std::nullopt;
}

void QtSettingsStore::writeString(const std::string& key, const std::string& value) {
    store(key, QVariant(QString::fromStdString(value)));
}

void QtSettingsStore::writeBool(const std::string& key, bool value) {
    store(key, QVariant(value));
}

void QtSettingsStore::remove(const std::string& key) {
    store(key, std::nullopt);
}

void QtSettingsStore::store(const std::string& key, std::optional<QVariant> value) {
    unsaved_[qKey(key)] = std::move(value);
    if (!holding_) {
        flush();
    }
}

void QtSettingsStore::acceptUserChange() {
    if (!holding_ || unsaved_.empty()) {
        return;
    }
    holding_ = false;
    flush();
}

void QtSettingsStore::flush() {
    if (reopen_) {
        // A status never clears: a fresh QSettings judges this attempt on its own.
        settings_ = open();
        reopen_ = false;
    }
    for (const auto& [key, stored] : unsaved_) {
        if (stored) {
            settings_->setValue(key, *stored);
        } else {
            settings_->remove(key);
        }
    }
    settings_->sync();
    // A format error stays reported from loading; only access errors come from writing.
    if (settings_->status() == QSettings::AccessError) {
        reopen_ = true;
        return;
    }
    unsaved_.clear();
}

} // namespace quillmere
