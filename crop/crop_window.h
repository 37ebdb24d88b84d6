#pragma once

#include <QMainWindow>

namespace bordalys {

class Session;

// "Recadrage": the crop window.
class TForm3 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm3(Session& session, QWidget* parent = nullptr);
    void initvaleurs();

private:
    Session& session_;
};

} // namespace bordalys
