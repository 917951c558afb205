import QtQuick
import Quillmere

// A text that wraps. Its Chinese lines break between words, never inside one;
// a screen reader reads the text as written.
Text {
    // The text as written.
    property string plainText

    text: ChineseWords.keptWhole(plainText)
    Accessible.role: Accessible.StaticText
    Accessible.name: plainText
    wrapMode: Text.Wrap
}
