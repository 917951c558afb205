#pragma once

namespace quillmere {

class QuillmereModelBridge;

// The application font: Noto Sans with Noto Sans CJK SC, the font of the
// interface's language first. Punctuation both fonts draw takes that
// language's widths: the quotes “ ” are narrow in English and a full em in
// Chinese.
class InterfaceFont final {
public:
    InterfaceFont() = delete;

    // Makes the application font follow the language, also in the texts
    // already shown.
    static void use(bool chinese);
    // Uses the bridge's language, now and whenever it changes.
    static void follow(const QuillmereModelBridge& bridge);
};

} // namespace quillmere
