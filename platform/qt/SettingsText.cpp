#include "SettingsText.h"

#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace quillmere::SettingsText {

namespace {

// One line of the INI text as QSettings reads it: a line break inside quotes
// or after a backslash does not end it, and an unquoted ';' starts a comment.
struct IniLine {
    qsizetype begin = 0;   // after the leading blanks
    qsizetype end = 0;     // before a comment or the line break
    qsizetype equals = -1; // the first unquoted '='
    qsizetype next = 0;    // after the line break
    bool inGeneral = false;
    bool isSection = false;
    bool open = false; // a quote or an escape left open at the end of the text
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView slice(QByteArrayView text, qsizetype begin, qsizetype end) {
    return text.sliced(begin, end - begin);
}

std::vector<IniLine> scanLines(QByteArrayView text) {
    std::vector<IniLine> lines;
    const qsizetype size = text.size();
    qsizetype pos = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
    bool inGeneral = true; // keys before any section belong to [General]
    while (true) {
        while (pos < size && isBlank(text[pos])) {
            ++pos;
        }
        if (pos >= size) {
            break;
        }
        IniLine line;
        line.begin = pos;
        qsizetype i = pos;
        bool inQuotes = false;
        bool dangling = false; // a backslash at the very end escapes whatever comes next
        for (; i < size; ++i) {
            const char c = text[i];
            if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) {
                break;
            }
            dangling = c == '\\' && i + 1 == size;
            if (c == '\\' && i + 1 < size) {
                const char escaped = text[++i];
                if (i + 1 < size && ((escaped == '\n' && text[i + 1] == '\r') ||
                                     (escaped == '\r' && text[i + 1] == '\n'))) {
                    ++i;
                }
                // An escaped line break at the end goes on into what follows.
                dangling = i + 1 == size && (escaped == '\n' || escaped == '\r');
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=' && !inQuotes && line.equals < 0) {
                line.equals = i;
            }
        }
        line.end = std::min(i, size);
        line.open = inQuotes || dangling;
        qsizetype next = line.end;
        while (next < size && text[next] != '\n' && text[next] != '\r') {
            ++next;
        }
        if (next < size) {
            next += text[next] == '\r' && next + 1 < size && text[next + 1] == '\n' ? 2 : 1;
        }
        line.next = next;
        pos = next;
        if (line.end == line.begin) {
            continue; // a comment
        }
        if (text[line.begin] == '[') {
            const QByteArrayView header = slice(text, line.begin + 1, line.end);
            const qsizetype close = header.indexOf(']');
            inGeneral = (close < 0 ? header : header.first(close))
                            .trimmed()
                            .compare("general", Qt::CaseInsensitive) == 0;
            line.isSection = true;
        }
        line.inGeneral = inGeneral;
        lines.push_back(line);
    }
    return lines;
}

QByteArrayView keyOf(QByteArrayView text, const IniLine& line) {
    if (line.isSection || !line.inGeneral || line.equals < 0) {
        return {};
    }
    return slice(text, line.begin, line.equals).trimmed();
}

void appendEscape(QString& out, char code) {
    static constexpr char from[] = "abfnrtv\"?'\\";
    static constexpr char to[] = "\a\b\f\n\r\t\v\"?'\\";
    if (const char* at = std::strchr(from, code); at != nullptr && code != '\0') {
        out += QLatin1Char(to[at - from]);
    }
}

int digitValue(char c, int base) {
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 99;
    return value < base ? value : -1;
}

// The text of a value as QSettings reads a string; nothing for a list (an
// unquoted comma) or a value of another type (@ByteArray(...), @Variant(...)).
std::optional<QString> decodeValue(QByteArrayView raw) {
    QString out;
    bool quoted = false;
    bool inQuotes = false;
    qsizetype keep = 0; // trailing blanks of an unquoted value go, up to here
    qsizetype i = 0;
    const qsizetype size = raw.size();
    const auto skipBlanks = [&] {
        while (i < size && (raw[i] == ' ' || raw[i] == '\t')) {
            ++i;
        }
        keep = out.size();
    };
    skipBlanks();
    while (i < size) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= size) {
                break;
            }
            const char code = raw[i++];
            const int base = code == 'x' ? 16 : digitValue(code, 8) >= 0 ? 8 : 0;
            if (base != 0) {
                char16_t unit = base == 8 ? static_cast<char16_t>(code - '0') : 0;
                bool any = base == 8;
                while (i < size && digitValue(raw[i], base) >= 0) {
                    unit = static_cast<char16_t>(unit * base + digitValue(raw[i++], base));
                    any = true;
                }
                if (any) {
                    out += QChar(unit);
                }
            } else if (code == '\n' || code == '\r') {
                if (i < size && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != code) {
                    ++i;
                }
            } else {
                appendEscape(out, code);
            }
            keep = out.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
            }
        } else if (c == ',' && !inQuotes) {
            return std::nullopt;
        } else {
            qsizetype j = i + 1;
            while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') {
                ++j;
            }
            // Not QString::fromUtf8, which drops a byte order mark that starts
            // a piece: after an escape or a quote, one is part of the text.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                          QStringDecoder::Flag::Stateless);
            out += QString(utf8(raw.sliced(i, j - i)));
            i = j;
        }
    }
    if (!quoted) {
        while (out.size() > keep && (out.endsWith(u' ') || out.endsWith(u'\t'))) {
            out.chop(1);
        }
    }
    if (out.startsWith(u'@') && out.endsWith(u')')) {
        if (out.startsWith(QLatin1String("@String("))) {
            return out.sliced(8).chopped(1);
        }
        for (const char* type : {"@ByteArray(", "@Variant(", "@DateTime(", "@Rect(", "@Size(",
                                 "@Point(", "@Invalid("}) {
            if (out.startsWith(QLatin1String(type))) {
                return std::nullopt;
            }
        }
    }
    if (out.startsWith(QLatin1String("@@"))) {
        out.remove(0, 1);
    }
    return out;
}

struct Edit {
    qsizetype from;
    qsizetype to;
    QByteArray replacement;
};

} // namespace

std::vector<Line> lines(QByteArrayView text) {
    std::vector<Line> result;
    for (const IniLine& line : scanLines(text)) {
        result.push_back({line.begin, line.next, keyOf(text, line).toByteArray()});
    }
    return result;
}

std::map<std::string, std::string> readValues(QByteArrayView text) {
    std::map<std::string, std::string> values;
    for (const IniLine& line : scanLines(text)) {
        const QByteArrayView key = keyOf(text, line);
        if (key.isEmpty()) {
            continue;
        }
        const std::string name = key.toByteArray().toStdString();
        if (auto value = decodeValue(slice(text, line.equals + 1, line.end))) {
            values[name] = value->toStdString();
        } else {
            values.erase(name);
        }
    }
    return values;
}

// Quoted, so commas, semicolons and blanks need no care; a control character
// is a hex escape, and since the escape takes every hex digit after it, the
// quotes close and open again before one.
QByteArray encodeString(std::string_view value) {
    QByteArray out = "\"";
    if (value.starts_with('@')) {
        out += '@';
    }
    bool afterHex = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (afterHex && digitValue(c, 16) >= 0) {
            out += "\"\"";
        }
        afterHex = false;
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x" + QByteArray::number(byte, 16);
            afterHex = true;
        } else if (value.substr(i).starts_with("\xef\xbb\xbf")) {
            // QSettings drops a byte order mark that follows an escape or a quote.
            out += "\\xfeff";
            afterHex = true;
            i += 2;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

QByteArray applyChanges(const QByteArray& text, const Changes& changes) {
    const std::vector<IniLine> lines = scanLines(text);
    std::vector<Edit> edits;
    QByteArray added;
    for (const auto& [key, encoded] : changes) {
        const QByteArrayView name(key.data(), static_cast<qsizetype>(key.size()));
        const QByteArray line = QByteArray(key.data(), static_cast<qsizetype>(key.size())) + '=' +
                                encoded.value_or(QByteArray());
        const IniLine* last = nullptr;
        for (const IniLine& candidate : lines) {
            if (keyOf(text, candidate) == name) {
                if (last != nullptr) {
                    edits.push_back({last->begin, last->next, {}});
                }
                last = &candidate;
            }
        }
        if (last == nullptr) {
            if (encoded) {
                added += line + '\n';
            }
        } else if (encoded) {
            edits.push_back({last->begin, last->end, line});
        } else {
            edits.push_back({last->begin, last->next, {}});
        }
    }
    if (!added.isEmpty()) {
        // At the end of the first stretch of [General], or a new section first.
        const auto first =
            std::ranges::find_if(lines, [](const IniLine& l) { return l.inGeneral; });
        const qsizetype start = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
        if (first == lines.end()) {
            edits.push_back(
                {start, start, "[General]\n" + added + (text.size() == start ? "" : "\n")});
        } else {
            auto last = first;
            while (std::next(last) != lines.end() && std::next(last)->inGeneral &&
                   !std::next(last)->isSection) {
                ++last;
            }
            if (last->open) {
                // After a quote or an escape left open, a line would be part of that value;
                // keys before any section are in [General] too.
                edits.push_back({start, start, added});
            } else {
                const bool broken = last->next == text.size() && !text.endsWith('\n');
                edits.push_back({last->next, last->next, (broken ? "\n" : "") + added});
            }
        }
    }
    // From the end, so that positions hold; a line replaced where a line is
    // added goes first.
    std::ranges::sort(edits, [](const Edit& a, const Edit& b) {
        return a.from > b.from || (a.from == b.from && a.to > b.to);
    });
    QByteArray result = text;
    for (const Edit& edit : edits) {
        result.replace(edit.from, edit.to - edit.from, edit.replacement);
    }
    return result;
}

} // namespace quillmere::SettingsText
