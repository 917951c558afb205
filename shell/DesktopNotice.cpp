/*
 * Opens a non-modal message box that deletes itself when closed, so the call returns at once and
 * no caller has to keep the box.
 */
#include "DesktopNotice.h"

#include <QMessageBox>

namespace quillmere {

void showDesktopNotice(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Quillmere"), text,
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace quillmere
