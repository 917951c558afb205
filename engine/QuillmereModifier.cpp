/*
 * Maps each modifier to its text name and to the platform key, and finds a modifier again by
 * comparing names. The reverse lookup goes through rawValue, so a new modifier needs its case in
 * both switches and an entry in allQuillmereModifiers.
 */
#include "QuillmereModifier.h"

namespace quillmere {

std::string_view rawValue(QuillmereModifier modifier) {
    switch (modifier) {
    case QuillmereModifier::option:
        return "option";
    case QuillmereModifier::control:
        return "control";
    case QuillmereModifier::shift:
        return "shift";
    case QuillmereModifier::command:
        return "command";
    }
    // Reached only by a value outside the enumerators, which counts as option; modifierKey falls
    // back to match.
    return "option";
}

std::optional<QuillmereModifier> quillmereModifierFromRawValue(std::string_view raw) {
    for (const QuillmereModifier modifier : allQuillmereModifiers) {
        if (rawValue(modifier) == raw) {
            return modifier;
        }
    }
    return std::nullopt;
}

platform::ModifierKey modifierKey(QuillmereModifier modifier) {
    switch (modifier) {
    case QuillmereModifier::option:
        return platform::ModifierKey::alt;
    case QuillmereModifier::control:
        return platform::ModifierKey::control;
    case QuillmereModifier::shift:
        return platform::ModifierKey::shift;
    case QuillmereModifier::command:
        return platform::ModifierKey::super;
    }
    return platform::ModifierKey::alt;
}

} // namespace quillmere
