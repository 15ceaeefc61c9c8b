// Seeds of the resource manifest and font descriptor fuzz targets: well-formed files of each kind and
// the damaged forms the readers must refuse.
#pragma once

#include <string>
#include <vector>

namespace resourceseeds
{
// Returns the manifest seeds. The first is well formed: two groups, SetDefaults switching path and
// id prefix mid-group, images with every animation and alpha attribute, a sound, and fonts of the
// system, reference, tagged, pictured and program kinds. The others are damaged forms: empty
// input, a lone comment, a group with no id, unclosed root or group tags, a comment inside an
// image, zero rows, huge cols and frame delay, two images whose paths share the name a, stray
// text, a negative font size, an unknown animation name, an unknown element, a non-number volume,
// and a wrong root.
inline std::vector<std::string> ManifestSeeds()
{
    // Bare attributes such as nopal, bold and nobits3d carry no value, so the reader must accept
    // flags as well as name-value pairs.
    return {
        "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"Init\">\n"
        "  <SetDefaults path=\"images\" idprefix=\"IMAGE_\"/>\n"
        "  <Image id=\"LOGO\" path=\"logo\" alphaimage=\"logo_a\" alphacolor=\"FF00FF\" nopal />\n"
        "  <Image path=\"anim\" rows=\"2\" cols=\"4\" anim=\"pingpong\" framedelay=\"3\" "
        "perframedelay=\"5,,7\""
        " framemap=\"0,1,2\" begindelay=\"2\" enddelay=\"9\" alphagrid=\"g\" variant=\"v\" nobits3d />\n"
        "  <SetDefaults path=\"sounds\\\" idprefix=\"\"/>\n"
        "  <Sound id=\"SOUND_CLICK\" path=\"click\" volume=\"0.5\" pan=\"-100\"/>\n"
        "  <Font id=\"FONT_A\" path=\"!sys:Tahoma\" size=\"12\" bold italic shadow underline />\n"
        "  <Font id=\"FONT_B\" path=\"!ref:FONT_A\"/>\n"
        "  <Font id=\"FONT_C\" path=\"fonts/c.txt\" tags=\"a, b\tc\"/>\n"
        "  <Font id=\"FONT_D\" path=\"w.txt\" image=\"g.png\"/>\n"
        "  <Image id=\"P\" path=\"!program\"/>\n"
        "</Resources>\n<!-- comment -->\n<Resources id=\"game\"><Image path=\"x\"/></Resources>\n"
        "</ResourceManifest>\n",
        "",
        "<!-- nothing -->",
        "<ResourceManifest><Resources><Image path=\"a\"/></Resources></ResourceManifest>",
        "<ResourceManifest><Resources id=\"G\"><Image path=\"a\"><!-- c --></Image></Resources>",
        "<ResourceManifest><Resources id=\"G\"><Image path=\"a\" rows=\"0\"/></Resources>",
        "<ResourceManifest><Resources id=\"G\"><Image path=\"a\" cols=\"16000\" anim=\"loop\" "
        "framedelay=\"999999\"/>",
        "<ResourceManifest><Resources id=\"G\"><Image path=\"a\"/><Image path=\"b/a.png\"/></Resources>",
        "<ResourceManifest><Resources id=\"G\">text<Image path=\"a\"/></Resources>",
        "<ResourceManifest><Resources id=\"G\"><Font path=\"!sys:X\" size=\"-1\"/></Resources>",
        "<ResourceManifest><Resources id=\"G\"><Image path=\"a\" anim=\"bounce\"/></Resources>",
        "<ResourceManifest><Other/></ResourceManifest>",
        "<ResourceManifest><Resources id=\"G\"><Sound path=\"s\" volume=\"x\" pan=\"7.5\"/>",
        "<Manifest/>",
    };
}

// Returns the font descriptor seeds. The first defines two layers, Shadow copied from Main, and
// uses the layer commands, a char map, kerning, tags and colour settings. The others cover an
// unquoted picture name, a picture that does not exist, self-referring and nested defines, 23
// levels of parentheses, an unterminated string, a command on a layer never created, and widths
// and offsets at both ends of the int range.
inline std::vector<std::string> FontDescriptorSeeds()
{
    // Within single quotes a quote is written inside double quotes and a backslash is doubled, so
    // the Define line exercises both escapes.
    return {
        "# a font of two layers\n"
        "Define Chars ('A' 'V' 'o' ' ' \"'\" '\\\\');\n"
        "CreateHorzSpanRectList Rects (0 0 0 16) (5 6 4 3 2 4);\n"
        "SetDefaultPointSize 16; SetCharMap ('a') ('A');\n"
        "CreateLayer Main; LayerSetImage Main 'g.png'; LayerSetImageMap Main Chars Rects;\n"
        "LayerSetCharWidths Main Chars (5 6 4 3 2 4); LayerSetAscent Main 12; LayerSetHeight Main 16;\n"
        "LayerSetOffset Main (-1 -1); LayerSetKerningPairs Main ('AV' 'Vo') (-2 200);\n"
        "LayerSetCharOffsets Main ('A') ((1 2)); LayerSetCharOrders Main ('o') (3);\n"
        "CreateLayerFrom Shadow Main; LayerSetColorMult Shadow (0 0 0 0.5); LayerSetBaseOrder Shadow -1;\n"
        "LayerRequireTags Shadow ('shadow'); LayerExcludeTags Main ('x'); LayerSetDrawMode Shadow 1;\n"
        "LayerSetColorAdd Main 0x10203040; LayerSetSpacing Main 1; LayerSetAscentPadding Main 2;\n"
        "LayerSetLineSpacingOffset Main -1; LayerPointRange Main 4 40; LayerSetPointSize Shadow 12;\n",
        "CreateLayer A; LayerSetImage A g.png; LayerSetImageMap A ('a') ((30 0 8 8));",
        "CreateLayer A; LayerSetImage A 'none.png'; LayerSetImageMap A ('a') ((0 0 1 1));",
        "Define A (1 (2 (3))); Define B A; Define A B; Define C (A B 'x' -4);",
        "Cmd (((((((((((((((((((((((a)))))))))))))))))))))))",
        // A default size no glyph picture can be made for, over a layer of size 1; the glyphs touch both
        // corners of the 32 x 16 sheet but are small, so that the sizes the target draws at stay cheap.
        "CreateLayer A; LayerSetImage A 'g.png'; SetDefaultPointSize 100000; LayerSetPointSize A 1;"
        "LayerSetImageMap A ('a' 'b') ((30 14 2 2) (0 0 1 1));",
        "CreateLayer A; LayerSetImage A 'g.png'; LayerSetImageMap A ('a') ((0 0 -4 4));",
        "'unterminated",
        "LayerSetHeight Ghost 3;",
        "CreateLayer A; LayerSetCharWidths A ('a' 'b') (2147483647 2147483647); LayerSetOffset A (2147483647 "
        "-2147483648);",
    };
}
} // namespace resourceseeds
