"""Package names of the catalogues and the KiCad 3D models that show them.

A part's package comes from its symbol's footprint (FOOTPRINT_PACKAGES
shortens the footprint name to the common outline name, as "TO-92" for
Package_TO_SOT_THT:TO-92_Inline).  A symbol without a footprint names its
package in the last field of its description; when that field names several
("SOT-93/TO247"), the first one counts (DESCRIPTION_PACKAGES).

The picture of a package is rendered from the model that MODELS names, or
else from the model of a footprint that maps to the package, when
kicad-packages3d has it.  A package without a model has no picture.
"""

import os

# KiCad footprint -> package name used in the catalogues.
FOOTPRINT_PACKAGES = {
    "Package_TO_SOT_THT:TO-92_Inline": "TO-92",
    "Package_TO_SOT_THT:TO-92L_Inline": "TO-92",
    "Package_TO_SOT_THT:TO-18-3": "TO-18",
    "Package_TO_SOT_THT:TO-39-3": "TO-39",
    "Package_TO_SOT_THT:TO-78-6": "TO-78",
    "Package_TO_SOT_THT:TO-126-3_Vertical": "TO-126",
    "Package_TO_SOT_THT:TO-220-3_Vertical": "TO-220",
    "Package_TO_SOT_THT:TO-220F-3_Vertical": "TO-220F",
    "Package_TO_SOT_THT:TO-220F-5_P3.4x2.06mm_StaggerEven_Lead1.86mm_Vertical": "TO-220F-5",
    "Package_TO_SOT_THT:TO-247-3_Vertical": "TO-247",
    "Package_TO_SOT_THT:TO-247-4_Vertical": "TO-247-4",
    "Package_TO_SOT_THT:TO-218-3_Vertical": "TO-218",
    "Package_TO_SOT_THT:TO-3PB-3_Vertical": "TO-3P",
    "Package_TO_SOT_THT:TO-3": "TO-3",
    "Package_TO_SOT_SMD:SOT-23": "SOT-23",
    "Package_TO_SOT_SMD:SOT-23-6": "SOT-23-6",
    "Package_TO_SOT_SMD:TSOT-23-6": "TSOT-23-6",
    "Package_TO_SOT_SMD:SOT-143": "SOT-143",
    "Package_TO_SOT_SMD:SOT-323_SC-70": "SOT-323",
    "Package_TO_SOT_SMD:SOT-353_SC-70-5": "SOT-353",
    "Package_TO_SOT_SMD:SOT-363_SC-70-6": "SOT-363",
    "Package_TO_SOT_SMD:SOT-523": "SOT-523",
    "Package_TO_SOT_SMD:SOT-563": "SOT-563",
    "Package_TO_SOT_SMD:SOT-89-3": "SOT-89",
    "Package_TO_SOT_SMD:SOT-223-3_TabPin2": "SOT-223",
    "Package_TO_SOT_SMD:SuperSOT-6": "SuperSOT-6",
    "Package_TO_SOT_SMD:TO-252-2": "TO-252",
    "Package_TO_SOT_SMD:TO-263-2": "TO-263",
    "Package_TO_SOT_SMD:TO-263-6": "TO-263-6",
    "Package_TO_SOT_SMD:TO-263-7_TabPin8": "TO-263-7",
    "Package_TO_SOT_SMD:TDSON-8-1": "TDSON-8",
    "Package_TO_SOT_SMD:LFPAK33": "LFPAK33",
    "Package_TO_SOT_SMD:LFPAK56": "LFPAK56",
    "Package_TO_SOT_SMD:PQFN_8x8": "PQFN-8x8",
    "Package_TO_SOT_SMD:Infineon_PG-HDSOP-10-1": "HDSOP-10",
    "Package_TO_SOT_SMD:Infineon_PG-HSOF-8-1": "HSOF-8",
    "Package_TO_SOT_SMD:Infineon_PG-HSOF-8-3_ThermalVias": "HSOF-8",
    "Package_TO_SOT_SMD:Vishay_PowerPAK_SC70-6L_Single": "PowerPAK-SC70-6",
    "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm": "SO-8",
    "Package_SO:SOIC-16_3.9x9.9mm_P1.27mm": "SO-16",
    "Package_SO:SOIC-20W_7.5x12.8mm_P1.27mm": "SO-20W",
    "Package_SO:MSOP-8_3x3mm_P0.65mm": "MSOP-8",
    "Package_SO:TSOP-6_1.65x3.05mm_P0.95mm": "TSOP-6",
    "Package_SO:SC-74-6_1.5x2.9mm_P0.95mm": "SC-74",
    "Package_SO:PowerPAK_SO-8_Single": "PowerPAK-SO-8",
    "Package_SO:Vishay_PowerPAK_1212-8_Single": "PowerPAK-1212-8",
    "Package_SO:Infineon_PG-DSO-20-85": "DSO-20",
    "Package_SO:Infineon_PG-DSO-20-87": "DSO-20",
    "Package_SON:Texas_DQK": "SON-6-2x2",
    "Package_SON:VSON-8_3.3x3.3mm_P0.65mm_NexFET": "VSON-8",
    "Package_SON:Infineon_PG-LSON-8-1": "LSON-8",
    "Package_SON:Fairchild_DualPower33-6_3x3mm": "Power33-6",
    "Package_SON:Diodes_PowerDI3333-8": "PowerDI3333-8",
    "Package_DFN_QFN:Panasonic_HSON-8_8x8mm_P2.00mm": "HSON-8",
    "Package_DFN_QFN:AO_DFN-8-1EP_5.55x5.2mm_P1.27mm_EP4.12x4.6mm": "DFN-8-5x6",
    "Package_DIP:DIP-16_W7.62mm": "DIP-16",
    "Transistor_Power_Module:ST_SDIP-25L": "SDIP-25L",
    "Transistor_Power_Module:ST_ACEPACK-2-CIB": "ACEPACK-2",
    "Transistor_Power_Module:ST_ACEPACK-2-CIB_PressFIT": "ACEPACK-2",
    "Transistor_Power_Module:Infineon_EasyPIM-1B": "EasyPIM-1B",
    "Transistor_Power_Module:Infineon_EasyPIM-2B": "EasyPIM-2B",
    "Transistor_Power_Module:Infineon_AG-ECONO2": "EconoPACK-2",
    "Transistor_Power_Module:Littelfuse_Package_H_XBN2MM": "Littelfuse-H",
    "Transistor_Power_Module:Littelfuse_Package_H_XN2MM": "Littelfuse-H",
    "Transistor_Power_Module:Littelfuse_Package_W_XBN2MM": "Littelfuse-W",
    "Transistor_Power_Module:Littelfuse_Package_W_XN2MM": "Littelfuse-W",
}

# DirectFET footprints keep their can size: Package_DirectFET:DirectFET_MX -> DirectFET-MX.
DIRECTFET_PREFIX = "Package_DirectFET:DirectFET_"

# Package named by a description (symbols without footprint) -> package name.
DESCRIPTION_PACKAGES = {
    "SOT-23": "SOT-23",
    "SOT-93": "SOT-93",
    "DIP-18": "DIP-18",
}

# Package -> (model below the 3D library, azimuth, elevation) where the model
# is not the footprint's own one or the view differs from the default.
MODELS = {
    "TO-92": ("Package_TO_SOT_THT.3dshapes/TO-92_Inline.wrl", -30, 22),
    "TO-18": ("Package_TO_SOT_THT.3dshapes/TO-18-3.wrl", -30, 28),
    "TO-39": ("Package_TO_SOT_THT.3dshapes/TO-39-3.wrl", -30, 28),
    "TO-3": ("Package_TO_SOT_THT.3dshapes/TO-3.wrl", -30, 40),
    "SOT-223": ("Package_TO_SOT_SMD.3dshapes/SOT-223.wrl", -30, 40),
    "DIP-18": ("Package_DIP.3dshapes/DIP-18_W7.62mm.wrl", -30, 40),
}


def package_of(footprint, description):
    """The package name of a symbol, and how it was found."""
    if footprint:
        if footprint in FOOTPRINT_PACKAGES:
            return FOOTPRINT_PACKAGES[footprint], "footprint"
        if footprint.startswith(DIRECTFET_PREFIX):
            return "DirectFET-" + footprint[len(DIRECTFET_PREFIX):], "footprint"
        return None, "unknown footprint %s" % footprint
    last = description.split(",")[-1].strip()
    first = last.split("/")[0].strip()
    if first in DESCRIPTION_PACKAGES:
        return DESCRIPTION_PACKAGES[first], "description"
    return None, "no footprint, and the description names no known package (%s)" % last


def _footprint_model(footprint):
    library, name = footprint.split(":", 1)
    return "%s.3dshapes/%s.wrl" % (library, name)


def model_of(package, models_dir):
    """(model path below models_dir, azimuth, elevation) or None."""
    if package in MODELS:
        entry = MODELS[package]
        return entry if os.path.isfile(os.path.join(models_dir, entry[0])) else None
    footprints = sorted(f for f, p in FOOTPRINT_PACKAGES.items() if p == package)
    if package.startswith("DirectFET-"):
        footprints.append(DIRECTFET_PREFIX + package[len("DirectFET-"):])
    for footprint in footprints:
        model = _footprint_model(footprint)
        if os.path.isfile(os.path.join(models_dir, model)):
            elevation = 22 if "_THT:" in footprint else 40
            return model, -30, elevation
    return None
