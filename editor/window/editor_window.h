#pragma once
// The frame editor EditorWindow: every frame parameter on a control named after
// its field, the live preview of the framed photo with its zoom and status
// bar, the "Fichier" commands, the pipettes and the mask placement.
//
// The controls show the session's FrameSettings and write every change back
// to it; what a change does beyond that (other controls enabled, the preview
// rendered) follows the editor's rules: most handlers act only while the
// editor is the active window, and only the changes listed in fieldHandlers()
// render at once, the others at the next rendering.

#include "editor/pipettes.h"
#include "image/color.h"

#include <QFont>
#include <QMainWindow>
#include <functional>
#include <map>
#include <optional>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QToolButton;
class QVariant;

namespace bordalys {

class ColorCombo;
class FoldingPanel;
class PreviewWidget;
class Session;
struct FontSettings;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(Session& session, QWidget* parent = nullptr);

    // Renders with the current settings and shows the result.
    void dessine();
    // The zoom box read by the zoom rule (it may rewrite the box's text).
    float getzoomfactor();
    // The zoom box changed: the factor applied to the preview, no render.
    void onZoomChanged();
    double zoomfactor() const { return zoomfactor_; }
    // Lays the left column out under genpanel and sizes the window.
    void ajustetaille();
    // The folding panels as initvaleurs leaves them.
    void foldAllPanels();
    // The window's client area: below the menu bar, status bar included.
    QSize clientSize() const;

    // The editor is the application's active window: most handlers act only then.
    bool editorActive() const;

    // Doors to the other windows, set when the windows are created: the main
    // window's "Enregistrer Photo avec cadre..." and the crop window.
    std::function<void()> saveFramedPhoto;
    std::function<void()> showCropWindow;

    // The dialogs, replaceable by tests. A file chooser gets the title, the
    // filter ("text|pattern"), the default extension and whether it saves;
    // it returns the chosen path, empty when cancelled.
    std::function<QString(const QString& title, const QString& filter, const QString& defaultSuffix,
                          bool save)>
        chooseFile;
    std::function<std::optional<QFont>(const QFont& initial, const QString& title)> chooseFont;

    // Handlers, named after the control and its event.
    void onFrameTypeChosen(int type);
    void onFrameColourChosen(TColor color);
    void onPicturePathChanged(const QString& path);
    void onExifBlockToggled(bool on);
    void onExifPlaceChosen(int item);
    void onSecondLineAlignmentChosen(int item);
    void onResamplerChosen(int index);
    void onKernelChosen();
    void onChooseFont(int which); // 0 titrefont, 1 titrefont2, 2 signaturefont
    void onMaximumSizeChanged();
    void renderIfActive();
    void onRedraw();       // "Re-dessiner"
    void onRecrop();       // "Recadrer"
    void onCloseClicked(); // "Fermer"
    void onSaveFramed();   // "Enregistrer la Photo Encadrée"
    void onPipette(Pipette pipette);
    void onPreviewPressed(QPoint picturePoint);
    void onAutomaticMaskSizeToggled();
    void onMaskSelection();

    // The "Fichier" commands, named after their captions less accented letters and blanks.
    void onSaveSettings();             // "Enregistrer les Paramètres"
    void onReloadSettings();           // "Recharger les Paramètres."
    void onLoadModel();                // "Charger un Modèle"
    void onSaveModel();                // "Enregistrer les Paramètres en tant que Modèle"
    void onSavePattern();              // "Sauvegarder le motif"
    void onSaveFramedWithParameters(); // "Enregistrer la Photo Encadrée et ses Paramètres"

    // The pipette whose button is down, None when none is.
    Pipette pipetteDown() const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Escape closes the window as "Fermer" does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Building (editor_controls_window.cpp).
    QWidget* buildGeneralPanel();
    void buildTextPanel(QWidget* content);
    void buildWeightPanel(QWidget* content);
    void buildShadowPanel(QWidget* content);
    void buildAdvancedPanel(QWidget* content);
    void buildMenu();
    void connectControls();
    // What a field's change does in place of the plain write (the new value
    // taken at the next render): a rule of the editor, a render at once. A
    // handler gets the control's new value; fields without one are written.
    using FieldHandler = std::function<void(const QVariant& value)>;
    std::map<QString, FieldHandler> fieldHandlers();
    QSpinBox* spin(const QString& field, QWidget* parent);
    QCheckBox* check(const QString& field, QWidget* parent);
    ColorCombo* colorCombo(const QString& field, QWidget* parent);
    QToolButton* pipetteButton(const QString& name, const QString& hint, QWidget* parent);

    // Showing the session's state on the controls, signals held back.
    void showSettings();
    void showControls();
    void showResult();
    void showSwatch();
    void releaseSelect();
    void setPreviewCursor(int id);
    QString documentsFolder() const;

    Session& session_;
    bool showing_ = false;

    QWidget* column_;
    QScrollArea* columnScroll_;
    QWidget* genpanel_;
    FoldingPanel* panels_[4];
    QComboBox* zoom_;
    QScrollArea* scroll_;
    PreviewWidget* ImgView321_;
    QLabel* statusPanels_[4];
    double zoomfactor_ = 1.0;

    // "Paramètres Généraux"
    QGroupBox* typecadre_;
    QButtonGroup* typecadreGroup_;
    QCheckBox* troisd_;
    QSlider* intens_;
    QSlider* repet_;
    QGroupBox* masqueopt_;
    QCheckBox* masquescale_;
    QPushButton* select_;
    QButtonGroup* maskeffectGroup_;
    QSlider* alpha_;
    ColorCombo* colormasque_;
    QToolButton* pipmasque_;
    QLabel* motiftext_;
    QLineEdit* motifpath_;
    QToolButton* motifbrowse_;
    QCheckBox* infosexifs_;
    QGroupBox* posexif_;
    QButtonGroup* posexifGroup_;
    QSpinBox* taillemax_;
    QSpinBox* taillecadre_;
    QSpinBox* supl_;
    QLabel* PaintBox321_;
    ColorCombo* cadrecolor_;
    QToolButton* pipcadre_;
    QSpinBox* lis1_;
    QSpinBox* lis2_;
    QSpinBox* lis2pos_;
    QSpinBox* lis3_;
    ColorCombo* lis1color_;
    ColorCombo* lis2color_;
    ColorCombo* lis3color_;
    QToolButton* piplis1_;
    QToolButton* piplis2_;
    QToolButton* piplis3_;
    QButtonGroup* pipettes_;

    // "Textes"
    QLineEdit* signature_;
    QLineEdit* titre_;
    QLineEdit* titre2_;
    QToolButton* align_[6]; // texteg, textec, texted, texte2g, texte2c, texte2d
    QToolButton* fonts_[3]; // titrefont, titrefont2, signaturefont
    // Beside each text, the menu that inserts a field: signaturefields,
    // titrefields, titre2fields.
    QToolButton* fieldMenus_[3];
    QCheckBox* textelis_;
    QGroupBox* aligntxt2_;
    QButtonGroup* aligntxt2Group_;
    QSpinBox* postxt2_;

    // "Poids", "Ombre", "Paramètres Avancés"
    QSpinBox* tailleko_;
    QCheckBox* convsrgb_;
    QSpinBox* tailleombre_;
    ColorCombo* ombrecolor_;
    QRadioButton* ombredroite_;
    QRadioButton* ombregauche_;
    QCheckBox* ombreexterne_;
    QComboBox* formatfinal_;
    QComboBox* ResamplerClassNamesList_;
    QComboBox* KernelClassNamesList_;
    QComboBox* KernelModeList_;

    QAction* Sauvegarderlemotif1_ = nullptr;
    QString motifFilter_;
};

} // namespace bordalys
