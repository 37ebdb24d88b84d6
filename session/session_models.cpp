// The editor's "Fichier" commands that need more than the frame: the
// settings file and the parameters named after the photo.

#include "session/session.h"

#include "settings/models.h"
#include "util/error.h"

#include <QDir>

namespace bordalys {

void Session::saveParameters() {
    enforce(stockage_ != nullptr, QString::fromUtf8("Le fichier de paramètres n'a pas pu être ouvert."));
    enforce(enregistrevaleurs(*stockage_, frame_.settings()),
            QString::fromUtf8("Impossible d'enregistrer les paramètres dans « %1 ».")
                .arg(QDir::toNativeSeparators(stockage_->fileName())));
}

void Session::reloadParameters() {
    frame_.applyLoad([this](EditorState& state, const LoadHooks& hooks) {
        bordalys::chargevaleurs(stockage_ ? *stockage_ : IniStorage(), state, hooks);
    });
}

void Session::savePhotoParameters() {
    enforce(!photo_.photoPath().isEmpty(), QString::fromUtf8("Aucune photo n'est ouverte."));
    frame_.saveSetTo(perPhotoFileName(photo_.photoPath()), patternFileName(photo_.photoPath()));
}

} // namespace bordalys
