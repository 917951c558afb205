import QtQuick
import Quillmere

// Says that no browser or mail program took an address, and shows the
// address when the view does not show it anyway.
WrappingText {
    id: notice

    property string address
    property bool isChinese
    property bool dark

    PlatformColors { id: colors; dark: notice.dark }

    Accessible.role: Accessible.AlertMessage
    plainText: (notice.isChinese ? "没有程序能打开这个地址。请复制它，自行在浏览器或邮件程序中打开。"
                            : "No program opened the address. Copy it and open it in your browser or mail program yourself.")
          + (notice.address !== "" ? " " + notice.address : "")
    font.pixelSize: 12
    color: colors.orangeText
}
