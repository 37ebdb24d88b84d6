#pragma once
// The "OK" (default) and "Annuler" buttons of the program's dialogs, wired to
// accept and reject; object names OKBtn and CancelBtn.

class QDialog;
class QDialogButtonBox;

namespace bordalys {

QDialogButtonBox* okCancelButtons(QDialog* dialog);

} // namespace bordalys
