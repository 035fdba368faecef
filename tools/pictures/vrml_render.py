#!/usr/bin/python3
"""A small software renderer for the flat VRML 2.0 files of KiCad's 3D library.

The KiCad models (Debian package kicad-packages3d) are lists of Shape nodes,
each an IndexedFaceSet with its own coordinates and a Material given by DEF or
USE; there are no transforms.  That is all this reader understands.  The
renderer is a z-buffer rasteriser with smooth normals (crease angle),
Blinn-Phong lighting and supersampling, written with numpy only, so that the
pictures can be made again on any Debian machine.
"""

import math
import re

import numpy as np

_MATERIAL_RE = re.compile(
    r"material\s+DEF\s+(\S+)\s+Material\s*\{(.*?)\}", re.S)
_SHAPE_SPLIT_RE = re.compile(r"\bShape\s*\{")
_FIELD_RE = re.compile(r"(diffuseColor|specularColor|shininess|transparency)\s+([-0-9.eE ]+)")


class Material:
    def __init__(self, diffuse=(0.6, 0.6, 0.6), specular=(0.2, 0.2, 0.2), shininess=0.3,
                 transparency=0.0):
        self.diffuse = np.array(diffuse, dtype=float)
        self.specular = np.array(specular, dtype=float)
        self.shininess = float(shininess)
        self.transparency = float(transparency)


class Mesh:
    """Triangles with one material each: vertices (n, 3, 3), material index (n)."""

    def __init__(self, triangles, material_ids, materials):
        self.triangles = triangles
        self.material_ids = material_ids
        self.materials = materials

    @staticmethod
    def merge(meshes):
        triangles, ids, materials = [], [], []
        for mesh in meshes:
            triangles.append(mesh.triangles)
            ids.append(mesh.material_ids + len(materials))
            materials.extend(mesh.materials)
        return Mesh(np.concatenate(triangles), np.concatenate(ids), materials)

    def transformed(self, matrix, offset=(0.0, 0.0, 0.0)):
        tri = self.triangles @ np.asarray(matrix, dtype=float).T + np.asarray(offset, dtype=float)
        return Mesh(tri, self.material_ids.copy(), self.materials)


def _parse_material(body):
    fields = {}
    for name, value in _FIELD_RE.findall(body):
        numbers = [float(v) for v in value.split()]
        fields[name] = numbers if len(numbers) > 1 else numbers[0]
    return Material(fields.get("diffuseColor", (0.6, 0.6, 0.6)),
                    fields.get("specularColor", (0.2, 0.2, 0.2)),
                    fields.get("shininess", 0.3),
                    fields.get("transparency", 0.0))


def load_wrl(path, scale=2.54):
    """Reads a KiCad .wrl file; KiCad's VRML unit is 0.1 inch, so scale gives mm."""
    text = open(path, encoding="utf-8", errors="replace").read()
    materials = {}
    order = []
    for name, body in _MATERIAL_RE.findall(text):
        if name not in materials:
            materials[name] = _parse_material(body)
            order.append(name)
    index_of = {name: i for i, name in enumerate(order)}
    material_list = [materials[name] for name in order]
    if not material_list:
        material_list = [Material()]
    triangles, ids = [], []
    for chunk in _SHAPE_SPLIT_RE.split(text)[1:]:
        if "IndexedFaceSet" not in chunk:
            continue
        ci = re.search(r"coordIndex\s*\[([^\]]*)\]", chunk)
        pts = re.search(r"point\s*\[([^\]]*)\]", chunk)
        if not ci or not pts:
            continue
        use = re.search(r"material\s+(?:USE|DEF)\s+(\S+)", chunk)
        mid = index_of.get(use.group(1), 0) if use else 0
        points = np.array([float(v) for v in pts.group(1).replace(",", " ").split()],
                          dtype=float).reshape(-1, 3) * scale
        face, faces = [], []
        for token in ci.group(1).replace(",", " ").split():
            k = int(token)
            if k < 0:
                if len(face) >= 3:
                    faces.append(face)
                face = []
            else:
                face.append(k)
        if len(face) >= 3:
            faces.append(face)
        for f in faces:
            for j in range(1, len(f) - 1):
                triangles.append(points[[f[0], f[j], f[j + 1]]])
                ids.append(mid)
    return Mesh(np.array(triangles, dtype=float).reshape(-1, 3, 3),
                np.array(ids, dtype=int), material_list)


def _corner_normals(triangles, crease_deg=35.0):
    """Per-corner normals: face normals averaged over faces that share the
    corner's position and lie within the crease angle of this face."""
    e1 = triangles[:, 1] - triangles[:, 0]
    e2 = triangles[:, 2] - triangles[:, 0]
    fn = np.cross(e1, e2)
    area = np.linalg.norm(fn, axis=1)
    unit = fn / np.maximum(area, 1e-12)[:, None]
    corners = triangles.reshape(-1, 3)
    keys = np.round(corners * 1e4).astype(np.int64)
    _, group = np.unique(keys, axis=0, return_inverse=True)
    group = group.reshape(-1)
    face_of_corner = np.repeat(np.arange(len(triangles)), 3)
    cos_limit = math.cos(math.radians(crease_deg))
    normals = np.repeat(unit, 3, axis=0).copy()
    order = np.argsort(group, kind="stable")
    bounds = np.flatnonzero(np.diff(group[order])) + 1
    for members in np.split(order, bounds):
        if len(members) < 2:
            continue
        faces = face_of_corner[members]
        fnorm = unit[faces]
        weights = fn[faces]
        similar = (fnorm @ fnorm.T) >= cos_limit
        normals[members] = similar.astype(float) @ weights
    length = np.linalg.norm(normals, axis=1)
    normals /= np.maximum(length, 1e-12)[:, None]
    return normals.reshape(-1, 3, 3)


def view_matrix(azimuth_deg, elevation_deg):
    """Rotation that looks at the model from the given azimuth (around z, the
    board normal) and elevation above the board plane; result axes: x right,
    y up, z towards the viewer."""
    a = math.radians(azimuth_deg)
    e = math.radians(elevation_deg)
    rz = np.array([[math.cos(a), -math.sin(a), 0], [math.sin(a), math.cos(a), 0], [0, 0, 1]])
    # Board y axis points away from the viewer before tilting.
    tilt = np.array([[1, 0, 0],
                     [0, math.sin(e), math.cos(e)],
                     [0, -math.cos(e), math.sin(e)]])
    # After rz the model's +z (up) must map to screen up tilted by elevation.
    return tilt @ rz


def render(mesh, size=200, supersample=3, azimuth=-35.0, elevation=30.0, margin=0.08,
           background=None, light_dir=(-0.45, 0.65, 0.62), ambient=0.32,
           exposure=1.0, fit_box=None):
    """Renders the mesh and returns an RGBA uint8 array of size x size.

    background None gives a transparent background; otherwise an RGB tuple 0..1.
    fit_box: (width, height) of the picture area to fill, default square.
    """
    rot = view_matrix(azimuth, elevation)
    tri = mesh.triangles @ rot.T
    normals = _corner_normals(mesh.triangles) @ rot.T
    w_px = size if fit_box is None else fit_box[0]
    h_px = size if fit_box is None else fit_box[1]
    W, H = w_px * supersample, h_px * supersample
    lo = tri.reshape(-1, 3).min(axis=0)
    hi = tri.reshape(-1, 3).max(axis=0)
    span = max((hi[0] - lo[0]) / (W * (1 - 2 * margin)), (hi[1] - lo[1]) / (H * (1 - 2 * margin)))
    centre = (lo + hi) / 2
    sx = (tri[..., 0] - centre[0]) / span + W / 2
    sy = H / 2 - (tri[..., 1] - centre[1]) / span
    sz = tri[..., 2]
    depth = np.full((H, W), -np.inf)
    nbuf = np.zeros((H, W, 3))
    mbuf = np.full((H, W), -1, dtype=int)
    for t in range(len(tri)):
        x0, x1, x2 = sx[t]
        y0, y1, y2 = sy[t]
        xmin = max(int(math.floor(min(x0, x1, x2))), 0)
        xmax = min(int(math.ceil(max(x0, x1, x2))), W - 1)
        ymin = max(int(math.floor(min(y0, y1, y2))), 0)
        ymax = min(int(math.ceil(max(y0, y1, y2))), H - 1)
        if xmin > xmax or ymin > ymax:
            continue
        den = (y1 - y2) * (x0 - x2) + (x2 - x1) * (y0 - y2)
        if abs(den) < 1e-12:
            continue
        px, py = np.meshgrid(np.arange(xmin, xmax + 1) + 0.5, np.arange(ymin, ymax + 1) + 0.5)
        b0 = ((y1 - y2) * (px - x2) + (x2 - x1) * (py - y2)) / den
        b1 = ((y2 - y0) * (px - x2) + (x0 - x2) * (py - y2)) / den
        b2 = 1 - b0 - b1
        inside = (b0 >= -1e-6) & (b1 >= -1e-6) & (b2 >= -1e-6)
        if not inside.any():
            continue
        z = b0 * sz[t, 0] + b1 * sz[t, 1] + b2 * sz[t, 2]
        region = depth[ymin:ymax + 1, xmin:xmax + 1]
        closer = inside & (z > region)
        if not closer.any():
            continue
        region[closer] = z[closer]
        n = (b0[..., None] * normals[t, 0] + b1[..., None] * normals[t, 1]
             + b2[..., None] * normals[t, 2])
        nreg = nbuf[ymin:ymax + 1, xmin:xmax + 1]
        nreg[closer] = n[closer]
        mbuf[ymin:ymax + 1, xmin:xmax + 1][closer] = mesh.material_ids[t]
    covered = mbuf >= 0
    n = nbuf / np.maximum(np.linalg.norm(nbuf, axis=2), 1e-12)[..., None]
    # Faces seen from behind (open meshes) are lit as if turned to the viewer.
    n = np.where((n[..., 2] < 0)[..., None], -n, n)
    light = np.asarray(light_dir, dtype=float)
    light /= np.linalg.norm(light)
    fill = np.array([0.6, -0.2, 0.75])
    fill /= np.linalg.norm(fill)
    half = light + np.array([0.0, 0.0, 1.0])
    half /= np.linalg.norm(half)
    diff = np.clip(n @ light, 0, 1)
    diff_fill = np.clip(n @ fill, 0, 1) * 0.35
    spec_angle = np.clip(n @ half, 0, 1)
    kd = np.array([m.diffuse for m in mesh.materials])
    ks = np.array([m.specular for m in mesh.materials])
    shin = np.array([max(m.shininess, 0.02) * 128 for m in mesh.materials])
    mid = np.where(covered, mbuf, 0)
    colour = kd[mid] * (ambient + diff[..., None] + diff_fill[..., None])
    colour += ks[mid] * 1.6 * (spec_angle ** shin[mid])[..., None]
    colour = np.clip(colour * exposure, 0, 1)
    rgba = np.zeros((H, W, 4))
    rgba[..., :3] = colour
    rgba[..., 3] = covered
    if background is not None:
        bg = np.asarray(background, dtype=float)
        rgba[..., :3] = np.where(covered[..., None], rgba[..., :3], bg)
        rgba[..., 3] = 1.0
    # Box filter down to the final size; colour is averaged weighted by alpha.
    rgba = rgba.reshape(h_px, supersample, w_px, supersample, 4)
    alpha = rgba[..., 3].mean(axis=(1, 3))
    premult = (rgba[..., :3] * rgba[..., 3:4]).mean(axis=(1, 3))
    rgb = premult / np.maximum(alpha, 1e-6)[..., None]
    out = np.zeros((h_px, w_px, 4))
    out[..., :3] = rgb
    out[..., 3] = alpha
    return (np.clip(out, 0, 1) * 255 + 0.5).astype(np.uint8)
