#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <memory>

namespace bordalys {

namespace {
QString userTag() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QDir::homePath();
    return QString::fromLatin1(
        QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}
} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), name_(key + "-" + userTag()) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(const QStringList& files) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(dir + "/" + name_ + ".lock");
    lock_->setStaleLockTime(0); // a crashed instance's lock is recognised by its dead pid
    if (!lock_->tryLock(200)) {
        // Only a lock held by a live process means another instance; a lock
        // that cannot be made at all (an unwritable folder) must not stop the
        // program from starting.
        if (lock_->error() != QLockFile::LockFailedError) {
            lock_.reset();
            return true;
        }
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(1000)) {
            // One message: the files, as a QStringList; its end is the end of the connection.
            QByteArray message;
            QDataStream out(&message, QIODevice::WriteOnly);
            out << files;
            socket.write(message);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
        }
        return false;
    }
    QLocalServer::removeServer(name_); // a socket left by a crash
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            connect(s, &QLocalSocket::readyRead, s, [s, received] { received->append(s->readAll()); });
            connect(s, &QLocalSocket::disconnected, this, [this, s, received] {
                received->append(s->readAll());
                s->deleteLater();
                // Bounded: a start hands a few paths, not megabytes.
                QStringList files;
                if (received->size() <= (1 << 20)) {
                    QDataStream in(*received);
                    in >> files;
                }
                if (!files.isEmpty())
                    emit filesHandedOver(files);
                emit activationRequested();
            });
        }
    });
    server_->listen(name_);
    return true;
}

} // namespace bordalys
