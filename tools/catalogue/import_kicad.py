#!/usr/bin/python3
"""Builds Tavik's bundled catalogue sets from the KiCad symbol library.

Usage: import_kicad.py [--symbols DIR] [--out DIR] [--version YYMMDD] [--report FILE]

Reads Transistor_BJT.kicad_sym and Transistor_FET.kicad_sym from Debian's
kicad-symbols package (CC-BY-SA-4.0) for each part listed in parts.py and
writes one catalogue file (*.trcx) per category, in English to
data/library/library_en/ and in Hungarian to data/library/library_hu/, each
with its version.txt.  The pin-out, footprint and datasheet address come from
the symbol; the ratings come from parts.py, where they were checked.  Every
difference between a rating stated in a KiCad description and the checked
value is listed in the report, so the corrections stay visible.

Catalogue texts are plain ASCII: accented letters are written as the
format's two-character escapes and "<", ">" as "{", "}".
"""

import argparse
import datetime
import os
import re
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kicad_sym  # noqa: E402
import parts  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

PIN_NAMES = {
    "E": ("Emitter", "Emitter"),
    "B": ("Base", "B`azis"),
    "C": ("Collector", "Kollektor"),
    "G": ("Gate", "Kapu"),
    "D": ("Drain", "Nyel\"o"),
    "S": ("Source", "Forr`as"),
}

# The escapes of the catalogue format: a grave accent, a double quote or a
# colon followed by one of these letters is always read as an accented letter.
ESCAPES = {"`": "aeiouAEIOU", '"': "oOuU", ":": "oOuU"}


def accidental_escapes(text):
    """Positions where text would be read as an accent escape."""
    found = []
    for i in range(len(text) - 1):
        if text[i] in ESCAPES and text[i + 1] in ESCAPES[text[i]]:
            found.append(i)
    return found


def number_text(value):
    text = ("%g" % value)
    return text


def describe_en(cat, part, symbol, package, datasheet):
    name, function, values, options = part
    kind = cat["kind"]
    fn_en = parts.FUNCTIONS[function][0]
    polarity = "PNP" if fn_en.startswith("PNP") else "NPN"
    lines = []
    sign = "-" if (polarity == "PNP" and kind in ("npn", "pnp", "bjt")) or kind == "pmos" else ""
    if kind in ("npn", "pnp", "bjt"):
        lines.append("%s - %s, %s package." % (name, bjt_kind(function, polarity, 0), package))
        vceo, ic, ptot, hfe = values
        lines.append("Limits: Vceo = %s%d V, Ic = %s%s, Ptot = %s." % (
            sign, vceo, sign, amps(ic), watts(ptot)))
        lines.append("DC current gain: hFE }= %d." % hfe)
    elif kind in ("nmos", "pmos"):
        channel = "N-channel" if kind == "nmos" else "P-channel"
        lines.append("%s - %s enhancement MOSFET (%s), %s package." % (
            name, channel, fn_en.split(" ", 1)[1], package))
        vds, idr, rds, ptot = values
        lines.append("Limits: Vds = %s%d V, Id = %s%s, Ptot = %s." % (sign, vds, sign, amps(idr), watts(ptot)))
        lines.append("On-resistance: Rds(on) {= %s at Vgs = %s%s V." % (ohms_from_milli(rds), sign, options["vgs"]))
    else:
        vds, idss, vgsoff, ptot = values
        lines.append("%s - N-channel junction FET (%s), %s package." % (
            name, "switch" if function == "jfet_sw" else "amplifier", package))
        idss_text = "Idss }= %d mA" % idss
        if "idss_max" in options:
            idss_text = "Idss = %d..%s mA" % (idss, number_text(options["idss_max"]))
        lines.append("Limits: Vds = %d V, Ptot = %s; %s." % (vds, watts(ptot), idss_text))
        lines.append("Gate-source cut-off voltage: Vgs(off) = -%s .. -%s V." % (
            number_text(options["vgs_min"] / 1000.0), number_text(vgsoff / 1000.0)))
        if "rds_ohm" in options:
            lines.append("On-resistance: Rds(on) {= %d Ohm at Vgs = 0 V." % options["rds_ohm"])
    pins = ", ".join("%s %s" % (number, PIN_NAMES[pin][0]) for number, pin in symbol.pins)
    lines.append("Pin-out: %s." % pins)
    lines.append("Datasheet: %s" % datasheet)
    lines.append("Source: KiCad symbol library (%s), ratings checked." % cat["library"])
    return "\n".join(lines)


def describe_hu(cat, part, symbol, package, datasheet):
    name, function, values, options = part
    kind = cat["kind"]
    fn_en, fn_hu = parts.FUNCTIONS[function]
    polarity = "PNP" if fn_en.startswith("PNP") else "NPN"
    sign = "-" if (polarity == "PNP" and kind in ("npn", "pnp", "bjt")) or kind == "pmos" else ""
    lines = []
    if kind in ("npn", "pnp", "bjt"):
        lines.append("%s - %s, %s tokban." % (name, bjt_kind(function, polarity, 1), package))
        vceo, ic, ptot, hfe = values
        lines.append("Hat`ar`ert`ekek: Vceo = %s%d V, Ic = %s%s, Ptot = %s." % (
            sign, vceo, sign, amps(ic, hu=True), watts(ptot, hu=True)))
        lines.append("Egyen`aram`u `aramer\"os`it`es: hFE }= %d." % hfe)
    elif kind in ("nmos", "pmos"):
        channel = "N-csatorn`as" if kind == "nmos" else "P-csatorn`as"
        use = fn_hu.split(" ", 1)[1]
        lines.append("%s - %s n:ovekm`enyes MOSFET (%s), %s tokban." % (name, channel, use, package))
        vds, idr, rds, ptot = values
        lines.append("Hat`ar`ert`ekek: Vds = %s%d V, Id = %s%s, Ptot = %s." % (
            sign, vds, sign, amps(idr, hu=True), watts(ptot, hu=True)))
        lines.append("Nyit`o ellen`all`as: Rds(on) {= %s, Vgs = %s%s V mellett." % (
            ohms_from_milli(rds, hu=True), sign, options["vgs"].replace(".", ",")))
    else:
        vds, idss, vgsoff, ptot = values
        lines.append("%s - N-csatorn`as z`ar`or`eteges FET (%s), %s tokban." % (
            name, "kapcsol`o" if function == "jfet_sw" else "er\"os`it\"o", package))
        idss_text = "Idss }= %d mA" % idss
        if "idss_max" in options:
            idss_text = "Idss = %d..%s mA" % (idss, number_text(options["idss_max"]).replace(".", ","))
        lines.append("Hat`ar`ert`ekek: Vds = %d V, Ptot = %s; %s." % (vds, watts(ptot, hu=True), idss_text))
        lines.append("Elz`ar`asi fesz:ults`eg: Vgs(off) = -%s .. -%s V." % (
            number_text(options["vgs_min"] / 1000.0).replace(".", ","),
            number_text(vgsoff / 1000.0).replace(".", ",")))
        if "rds_ohm" in options:
            lines.append("Nyit`o ellen`all`as: Rds(on) {= %d Ohm, Vgs = 0 V mellett." % options["rds_ohm"])
    pins = ", ".join("%s %s" % (number, PIN_NAMES[pin][1]) for number, pin in symbol.pins)
    lines.append("L`abkioszt`as: %s." % pins)
    lines.append("Adatlap: %s" % datasheet)
    lines.append("Forr`as: KiCad szimb`olumk:onyvt`ar (%s), ellen\"orz:ott hat`ar`ert`ekekkel." % cat["library"])
    return "\n".join(lines)


BJT_KINDS = {
    "pw": ("%s power transistor", "%s teljes`itm`enytranzisztor"),
    "med": ("%s medium power transistor", "%s k:ozepes teljes`itm`eny\"u tranzisztor"),
    "hvsw": ("%s high voltage switching transistor", "%s nagyfesz:ults`eg\"u kapcsol`otranzisztor"),
    "darl": ("%s Darlington transistor", "%s Darlington tranzisztor"),
    "pdarl": ("%s power Darlington transistor", "%s teljes`itm`eny Darlington tranzisztor"),
}


def bjt_kind(function, polarity, index):
    """What a bipolar part is, for the first description line."""
    suffix = function.split("_", 1)[1]
    if suffix in BJT_KINDS:
        return BJT_KINDS[suffix][index] % polarity
    use = parts.FUNCTIONS[function][index].split(" ", 1)[1]
    if index == 0:
        return "%s small-signal transistor, %s" % (polarity, use)
    return "%s kisjel\"u tranzisztor, %s" % (polarity, use)


def amps(milli, hu=False):
    if milli >= 1000:
        text = number_text(milli / 1000.0) + " A"
    else:
        text = "%d mA" % milli
    return text.replace(".", ",") if hu else text


def watts(milli, hu=False):
    if milli >= 1000:
        text = number_text(milli / 1000.0) + " W"
    else:
        text = "%d mW" % milli
    return text.replace(".", ",") if hu else text


def ohms_from_milli(milli, hu=False):
    if milli >= 1000:
        text = number_text(milli / 1000.0) + " Ohm"
    else:
        text = "%d mOhm" % milli
    return text.replace(".", ",") if hu else text


_RATING_PATTERNS = [
    # (column index in the BJT / MOS columns, regex on the KiCad description, unit scale to the column)
    ("bjt", 0, re.compile(r"(-?[\d.]+)\s*V\s*Vce", re.I), 1),
    ("bjt", 0, re.compile(r"(-?[\d.]+)\s*Vce", re.I), 1),
    ("bjt", 1, re.compile(r"(-?[\d.]+)\s*A\s*Ic", re.I), 1000),
    ("bjt", 1, re.compile(r"(-?[\d.]+)\s*mA\s*Ic", re.I), 1),
    ("mos", 0, re.compile(r"(-?[\d.]+)\s*V\s*Vds", re.I), 1),
    ("mos", 1, re.compile(r"(-?[\d.]+)\s*A\s*Id\b", re.I), 1000),
    ("mos", 2, re.compile(r"([\d.]+)\s*mOhm", re.I), 1),
]


def compare_with_kicad(cat, part, symbol):
    """Lists the ratings of the KiCad description that differ from ours."""
    kind = "bjt" if cat["columns"] is parts.BJT_COLUMNS else ("mos" if cat["columns"] is parts.MOS_COLUMNS else "jfet")
    name, _, values, _ = part
    found = []
    seen = set()
    for group, column, pattern, scale in _RATING_PATTERNS:
        if group != kind or column in seen:
            continue
        match = pattern.search(symbol.description)
        if not match:
            continue
        seen.add(column)
        stated = abs(float(match.group(1))) * scale
        if abs(stated - values[column]) > 0.051 * max(values[column], 1):
            found.append("%s: KiCad states %s = %s, checked value %s (%s)." % (
                name, cat["columns"][column], number_text(stated), values[column], symbol.description))
    return found


def xml_text(text):
    # Double quotes stay literal in element text: they are accent escapes.
    return escape(text)


def write_catalogue(path, title, columns, components):
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<catalogue>", "  <header>",
           "    <dscr>%s</dscr>" % xml_text(title)]
    for column in columns:
        out.append("    <prmt>%s</prmt>" % xml_text(column))
    out.append("  </header>")
    for comp in components:
        out.append("  <component>")
        out.append("    <cpnm>%s</cpnm>" % xml_text(comp["name"]))
        out.append("    <cpds>%s</cpds>" % xml_text(comp["function"]))
        out.append("    <cppc>%s</cppc>" % xml_text(comp["package"]))
        out.append("    <cpld>%s</cpld>" % xml_text(comp["description"]))
        for number, function in comp["pins"]:
            out.append('    <cppn n="%s">%s</cppn>' % (xml_text(number), xml_text(function)))
        for value in comp["values"]:
            out.append("    <prmt>%d</prmt>" % value)
        out.append("  </component>")
    out.append("</catalogue>")
    data = ("\n".join(out) + "\n").encode("ascii")
    with open(path, "wb") as handle:
        handle.write(data)


def build(symbols_dir, out_root, version):
    libraries = {}
    report = []
    problems = []
    packages_used = set()
    sets = {"en": [], "hu": []}
    for cat in parts.CATEGORIES:
        lib = cat["library"]
        if lib not in libraries:
            libraries[lib] = kicad_sym.load_library(os.path.join(symbols_dir, lib + ".kicad_sym"))
        symbols = libraries[lib]
        comps = {"en": [], "hu": []}
        names = set()
        for part in cat["parts"]:
            name, function, values, options = part
            if name in names:
                problems.append("%s listed twice" % name)
            names.add(name)
            symbol = symbols.get(name)
            if symbol is None:
                problems.append("%s: no such symbol in %s" % (name, lib))
                continue
            package = options.get("package") or parts.FOOTPRINT_PACKAGES.get(symbol.footprint)
            if not package:
                problems.append("%s: unknown footprint %r" % (name, symbol.footprint))
                continue
            packages_used.add(package)
            datasheet = options.get("datasheet") or symbol.datasheet
            if not re.match(r"https?://", datasheet):
                problems.append("%s: datasheet address %r" % (name, datasheet))
            if len(values) != len(cat["columns"]) or any(
                    not isinstance(v, int) or v <= 0 for v in values):
                problems.append("%s: parameter values %r" % (name, values))
            for letter in (pin for _, pin in symbol.pins):
                if letter not in PIN_NAMES:
                    problems.append("%s: pin name %r" % (name, letter))
            report.extend(compare_with_kicad(cat, part, symbol))
            for lang, describe, index in (("en", describe_en, 0), ("hu", describe_hu, 1)):
                comps[lang].append({
                    "name": name,
                    "function": parts.FUNCTIONS[function][index],
                    "package": package,
                    "description": describe(cat, part, symbol, package, datasheet),
                    "pins": [(number, PIN_NAMES[pin][index]) for number, pin in symbol.pins],
                    "values": values,
                })
        if not 18 <= len(comps["en"]) <= 60:
            problems.append("%s: %d components" % (cat["file"], len(comps["en"])))
        if len(set(cat["columns"])) != len(cat["columns"]):
            problems.append("%s: parameter titles repeat" % cat["file"])
        for lang, index in (("en", 0), ("hu", 1)):
            sets[lang].append((cat["file"] + ".trcx", cat["title"][index], cat["columns"], comps[lang]))

    # English texts must not contain anything the reader would take for an
    # accent escape; Hungarian texts only the escapes that were meant.
    for file, title, columns, comps in sets["en"]:
        texts = [title] + columns + [t for c in comps for t in (c["function"], c["description"])] + \
            [p for c in comps for _, p in c["pins"]]
        for text in texts:
            if accidental_escapes(text):
                problems.append("English text holds an escape: %r" % text)
    for lang in sets:
        for file, title, columns, comps in sets[lang]:
            for comp in comps:
                for text in (comp["function"], comp["description"], title):
                    if "@" in text or "<" in text or ">" in text:
                        problems.append("%s: %s: character the format reserves: %r" % (lang, comp["name"], text))
                    text.encode("ascii")

    if problems:
        return problems, report, packages_used
    for lang in sets:
        folder = os.path.join(out_root, "library_" + lang)
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            if old.endswith(".trcx"):
                os.remove(os.path.join(folder, old))
        for file, title, columns, comps in sets[lang]:
            write_catalogue(os.path.join(folder, file), title, columns, comps)
        with open(os.path.join(folder, "version.txt"), "wb") as handle:
            handle.write(("%s-%s\n" % (version, lang)).encode("ascii"))
    return problems, report, packages_used


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--symbols", default="/usr/share/kicad/symbols")
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "library"))
    parser.add_argument("--version", default=datetime.date.today().strftime("%y%m%d"))
    parser.add_argument("--report", help="write the list of corrections to this file")
    args = parser.parse_args(argv)
    if not re.fullmatch(r"\d{6}", args.version):
        print("the version is six digits (YYMMDD)", file=sys.stderr)
        return 2
    problems, report, packages_used = build(args.symbols, args.out, args.version)
    for problem in problems:
        print("error: " + problem, file=sys.stderr)
    lines = ["Ratings corrected against the KiCad descriptions:"] + ["  " + r for r in report]
    lines += ["Other corrections:"] + ["  " + r for r in parts.MANUAL_CORRECTIONS]
    lines += ["Packages: " + ", ".join(sorted(packages_used))]
    if args.report:
        with open(args.report, "w", encoding="utf-8") as handle:
            handle.write("\n".join(lines) + "\n")
    else:
        print("\n".join(lines))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
