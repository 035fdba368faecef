"""The parts of the bundled catalogue sets and their checked ratings.

The KiCad symbol library gives each part's pin-out, footprint and datasheet
address, and a one-line description whose ratings are often incomplete and
sometimes wrong.  The ratings below were checked against the manufacturers'
datasheets (absolute maximum ratings at 25 degrees C; power dissipation as
the linked datasheet states it, free air for small packages, case
temperature 25 degrees C for power packages).  All values are magnitudes:
the PNP and P-channel parts are described with their negative polarity in
the description text.

Hungarian texts use the catalogue format's two-character accent escapes:
`a = a-acute, "o = o-double-acute, :o = o-umlaut, :u = u-umlaut and so on.
"""

import tables

# Function (grid column "Function") in English and Hungarian.
FUNCTIONS = tables.pairs("part_functions")

BJT_COLUMNS = tables.COLUMNS["bjt"]
MOS_COLUMNS = tables.COLUMNS["mos"]
JFET_COLUMNS = tables.COLUMNS["jfet"]

# Each category: file name, titles, column titles, KiCad library, kind, parts.
# A part: (name, function key, values in column order, options).
# Options: package (catalogue package name when the footprint does not say),
# datasheet (replaces a broken address), vgs (gate voltage of the Rds(on)
# value), rds_text (exact Rds(on) when the column holds a rounded or other
# figure), note_en / note_hu (one more description line).  The categories
# and their parts stand in tables.json.
CATEGORIES = tables.checked_categories()

# Corrections made by hand that the rating comparison cannot see.
MANUAL_CORRECTIONS = [
    "BC338: the KiCad datasheet address lacked its file name (.../datasheets/bc337); "
    "it now points to the Diotec BC337/BC338 datasheet.",
    "MMBT5550L, MMBT5551L: the KiCad datasheet address had no scheme; https:// added.",
    "TP0610T, VP0610T: KiCad gives the 180 mA of the TO-92 versions; the SOT-23 "
    "versions are rated 120 mA.",
    "BSR56, BSR57, BSR58: KiCad gives the on-resistance in mOhm; the datasheet "
    "values are 25, 40 and 60 Ohm; BSR58's Idss minimum is 8 mA, not 80 mA.",
    "MMBF4391..4393, MMBFJ111..113: KiCad gives the on-resistance in mOhm; it is "
    "30/60/100 Ohm and 30/50/100 Ohm.",
    "BF244x, BF245x, BF545x: KiCad's 'Id' and '30V Vgs' figures are the Idss "
    "grades and the gate-source limit; the catalogue gives Vds 30 V and the "
    "Idss minimum of each grade.",
    "FDN340P: KiCad omits the negative polarity of Id and Vds (P-channel).",
    "PNP and P-channel parts: KiCad mixes signed and unsigned ratings; the "
    "catalogue columns hold magnitudes and the descriptions give the sign.",
]
