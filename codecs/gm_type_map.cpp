/*
 * Builds, in memory, the XML font map that lets GraphicsMagick draw the standard PostScript font
 * names with the URW base 35 fonts. A constant table pairs each PostScript name with its
 * description and font file, and one pass over it writes one type element per row. Nothing here
 * touches the disk: useOwnTypeMap in gm_module.cpp checks that the font folder exists, saves the
 * text as type.mgk and points MAGICK_CONFIGURE_PATH at it. That has to happen before
 * InitializeMagickEx, as startGraphicsMagick does.
 */
#include "codecs/gm_type_map.h"

namespace bordalys {
namespace {

// One row of the map. The strings are pasted between double quotes without escaping, so none may
// hold a quote, an ampersand or an angle bracket.
struct Face {
    const char* name; // the PostScript name a metafile's font maps to
    const char* fullname;
    const char* family;
    // Written as a decimal number; the rows run from 300 for the light faces to 700 for the bold
    // ones.
    int weight;
    const char* style;
    // "condensed" for the four Helvetica Narrow faces, "normal" for the others.
    const char* stretch;
    const char* file; // in fonts-urw-base35, without extension
};

// Rows are filled by position, and most fields are plain strings: two swapped values would still
// compile and only show up as a wrong attribute in the map.
constexpr Face kFaces[] = {
    {"AvantGarde-Book", "AvantGarde Book", "AvantGarde", 400, "normal", "normal", "URWGothic-Book"},
    {"AvantGarde-BookOblique", "AvantGarde Book Oblique", "AvantGarde", 400, "oblique", "normal",
     "URWGothic-BookOblique"},
    {"AvantGarde-Demi", "AvantGarde DemiBold", "AvantGarde", 600, "normal", "normal", "URWGothic-Demi"},
    {"AvantGarde-DemiOblique", "AvantGarde DemiOblique", "AvantGarde", 600, "oblique", "normal",
     "URWGothic-DemiOblique"},
    {"Bookman-Demi", "Bookman DemiBold", "Bookman", 600, "normal", "normal", "URWBookman-Demi"},
    {"Bookman-DemiItalic", "Bookman DemiBold Italic", "Bookman", 600, "italic", "normal",
     "URWBookman-DemiItalic"},
    {"Bookman-Light", "Bookman Light", "Bookman", 300, "normal", "normal", "URWBookman-Light"},
    {"Bookman-LightItalic", "Bookman Light Italic", "Bookman", 300, "italic", "normal",
     "URWBookman-LightItalic"},
    {"Courier", "Courier Regular", "Courier", 400, "normal", "normal", "NimbusMonoPS-Regular"},
    {"Courier-Bold", "Courier Bold", "Courier", 700, "normal", "normal", "NimbusMonoPS-Bold"},
    {"Courier-Oblique", "Courier Regular Oblique", "Courier", 400, "oblique", "normal",
     "NimbusMonoPS-Italic"},
    {"Courier-BoldOblique", "Courier Bold Oblique", "Courier", 700, "oblique", "normal",
     "NimbusMonoPS-BoldItalic"},
    {"Helvetica", "Helvetica Regular", "Helvetica", 400, "normal", "normal", "NimbusSans-Regular"},
    {"Helvetica-Bold", "Helvetica Bold", "Helvetica", 700, "normal", "normal", "NimbusSans-Bold"},
    {"Helvetica-Oblique", "Helvetica Regular Italic", "Helvetica", 400, "italic", "normal",
     "NimbusSans-Italic"},
    {"Helvetica-BoldOblique", "Helvetica Bold Italic", "Helvetica", 700, "italic", "normal",
     "NimbusSans-BoldItalic"},
    {"Helvetica-Narrow", "Helvetica Narrow", "Helvetica Narrow", 400, "normal", "condensed",
     "NimbusSansNarrow-Regular"},
    {"Helvetica-Narrow-Oblique", "Helvetica Narrow Oblique", "Helvetica Narrow", 400, "oblique", "condensed",
     "NimbusSansNarrow-Oblique"},
    {"Helvetica-Narrow-Bold", "Helvetica Narrow Bold", "Helvetica Narrow", 700, "normal", "condensed",
     "NimbusSansNarrow-Bold"},
    {"Helvetica-Narrow-BoldOblique", "Helvetica Narrow Bold Oblique", "Helvetica Narrow", 700, "oblique",
     "condensed", "NimbusSansNarrow-BoldOblique"},
    {"NewCenturySchlbk-Roman", "New Century Schoolbook", "NewCenturySchlbk", 400, "normal", "normal",
     "C059-Roman"},
    {"NewCenturySchlbk-Italic", "New Century Schoolbook Italic", "NewCenturySchlbk", 400, "italic", "normal",
     "C059-Italic"},
    {"NewCenturySchlbk-Bold", "New Century Schoolbook Bold", "NewCenturySchlbk", 700, "normal", "normal",
     "C059-Bold"},
    {"NewCenturySchlbk-BoldItalic", "New Century Schoolbook Bold Italic", "NewCenturySchlbk", 700, "italic",
     "normal", "C059-BdIta"},
    {"Palatino-Roman", "Palatino Regular", "Palatino", 400, "normal", "normal", "P052-Roman"},
    {"Palatino-Italic", "Palatino Italic", "Palatino", 400, "italic", "normal", "P052-Italic"},
    {"Palatino-Bold", "Palatino Bold", "Palatino", 700, "normal", "normal", "P052-Bold"},
    {"Palatino-BoldItalic", "Palatino Bold Italic", "Palatino", 700, "italic", "normal", "P052-BoldItalic"},
    {"Times-Roman", "Times Regular", "Times", 400, "normal", "normal", "NimbusRoman-Regular"},
    {"Times-Bold", "Times Medium", "Times", 700, "normal", "normal", "NimbusRoman-Bold"},
    {"Times-Italic", "Times Regular Italic", "Times", 400, "italic", "normal", "NimbusRoman-Italic"},
    {"Times-BoldItalic", "Times Medium Italic", "Times", 700, "italic", "normal", "NimbusRoman-BoldItalic"},
    {"Symbol", "Symbol", "Symbol", 400, "normal", "normal", "StandardSymbolsPS"},
    {"ZapfChancery-MediumItalic", "ZapfChancery Medium Italic", "ZapfChancery", 500, "italic", "normal",
     "Z003-MediumItalic"},
    {"ZapfDingbats", "ZapfDingbats", "ZapfDingbats", 400, "normal", "normal", "D050000L"},
};

} // namespace

// useOwnTypeMap calls this twice, to test that the folder exists and to build the map, so both see
// the same path. The path is fixed: with the fonts installed elsewhere, the test fails and no map
// of ours is written.
QString urwBase35Folder() {
    return QStringLiteral("/usr/share/fonts/type1/urw-base35");
}

// The folder is not checked here, nor are the font files: a missing font still gets its entry.
QByteArray graphicsMagickTypeMap(const QString& fontFolder) {
    // Font paths go into XML attributes: escape what could end one.
    const QByteArray folder = fontFolder.toHtmlEscaped().toUtf8();
    QByteArray map = "<?xml version=\"1.0\"?>\n<typemap>\n";
    for (const Face& f : kFaces) {
        // The common stem of two files: Courier gives
        // /usr/share/fonts/type1/urw-base35/NimbusMonoPS-Regular, to which .afm is added for the
        // metrics and .t1 for the outlines.
        const QByteArray file = folder + '/' + f.file;
        map += QByteArray("  <type name=\"") + f.name + "\" fullname=\"" + f.fullname + "\" family=\"" +
               f.family + "\" foundry=\"URW\" weight=\"" + QByteArray::number(f.weight) + "\" style=\"" +
               f.style + "\" stretch=\"" + f.stretch + "\" format=\"type1\" metrics=\"" + file +
               ".afm\" glyphs=\"" + file + ".t1\" />\n";
    }
    // The closing tag matches the typemap element opened before the loop; without it the XML would
    // not be well formed.
    return map + "</typemap>\n";
}

} // namespace bordalys
