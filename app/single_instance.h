#pragma once
// At most one instance per user: a later start hands its photo to the
// running one, asks it to come to the front and ends before showing anything.

#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;

namespace bordalys {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key distinguishes independent uses (tests); the program uses its name.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first: it then listens for later starts
    // (or when no lock can be made at all, and it runs unguarded).
    // False when another instance runs; that instance has been handed
    // `files` (absolute paths) and asked to come to the front.
    bool claim(const QStringList& files = {});

signals:
    // A later start: the files it was given (none when started bare), then
    // the request to come to the front.
    void filesHandedOver(const QStringList& files);
    void activationRequested();

private:
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace bordalys
