#pragma once
// The options of the batch run, as the batch window shows them and
// `bordalys-cli batch` takes them, and the rules that follow from them alone:
// the output name, the order of the list, the files the list takes.

#include <QString>
#include <QStringList>

namespace bordalys {

struct BatchOptions {
    bool autoenreg = true;                   // "Enregistrement automatique"
    bool remplacer = false;                  // "Remplacer fichiers existants"
    QString dest;                            // "Dossier de destination"
    QString nom = QStringLiteral("_cadres"); // "Texte à ajouter au nom de fichier"
    QString modele;                          // "Modèle à utiliser"; empty: no model
    bool usetext = false;                    // the model's titles for every photo
    bool forcemodele = false;                // the model even over the photo's own parameters
    bool orientauto = true;                  // "Orientation automatique de la photo"
    // Each photo decoded at its full size even where the frame needs fewer
    // pixels (an automatic run shrinks on load otherwise; a manual one,
    // framed in the editor, never does).
    bool fullDecode = false;
};

// Why an automatic run cannot start, as the message the user reads; empty
// when it can. The name text is checked before the folder.
QString batchOptionsError(const BatchOptions& options);

// Why the destination of an automatic run cannot take its files (the
// folder does not exist), as the message the user reads; empty when it can
// or when the run saves nothing by itself. Checked before the run starts.
QString batchDestinationError(const BatchOptions& options);

// dest, "/", then the photo's file name (without its folder) with its
// extension replaced by nom + ".jpg": /out with "_cadres" turns
// /photos/IMG_0042.JPG into /out/IMG_0042_cadres.jpg, and /photos/b into
// /out/b_cadres.jpg.
QString batchOutputPath(const QString& dest, const QString& photo, const QString& nom);

// The order in which the list shows and frames its photos, in the window
// and in the tool alike: by full path in French collation, case ignored, so
// that IMG_2 and img_3 stand side by side and "été" comes with the "e";
// paths equal there then by their characters, so that the order is total.
bool batchListLess(const QString& a, const QString& b);
QStringList sortedBatchList(QStringList photos);

// Of the files dropped on the list, those whose extension the image-format
// registry reads; the others are left out without a word.
QStringList acceptedDrops(const QStringList& files);

} // namespace bordalys
