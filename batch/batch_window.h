#pragma once

#include <QDialog>

namespace bordalys {

class Session;

// "Traitement par lot": the batch window, shown modally.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(Session& session, QWidget* parent = nullptr);

private:
    Session& session_;
};

} // namespace bordalys
