"""Geometry helpers for the data generators: vectors, z-matrix placement,
internal coordinates and the hydrogen placement rules of the program."""
import math


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    return math.sqrt(dot(a, a))


def unit(a):
    n = norm(a)
    if n <= 0.0:
        raise ValueError("zero vector")
    return scale(a, 1.0 / n)


def dist(a, b):
    return norm(sub(a, b))


def angle(a, b, c):
    """Angle a-b-c in degrees."""
    u, v = unit(sub(a, b)), unit(sub(c, b))
    return math.degrees(math.acos(max(-1.0, min(1.0, dot(u, v)))))


def dihedral(a, b, c, d):
    """Dihedral a-b-c-d in degrees, in (-180, 180]."""
    b0, b1, b2 = sub(a, b), sub(c, b), sub(d, c)
    b1u = unit(b1)
    v = sub(b0, scale(b1u, dot(b0, b1u)))
    w = sub(b2, scale(b1u, dot(b2, b1u)))
    x = dot(v, w)
    y = dot(cross(b1u, v), w)
    return math.degrees(math.atan2(y, x))


def place(a, b, c, bond, ang, tor):
    """Position of d with |cd| = bond, angle b-c-d = ang, dihedral a-b-c-d = tor."""
    bc = unit(sub(c, b))
    n = unit(cross(sub(b, a), bc))
    m = cross(n, bc)
    th, ph = math.radians(ang), math.radians(tor)
    d2 = (-bond * math.cos(th), bond * math.sin(th) * math.cos(ph), bond * math.sin(th) * math.sin(ph))
    return add(c, add(scale(bc, d2[0]), add(scale(m, d2[1]), scale(n, d2[2]))))


def build_zmatrix(rows):
    """Cartesian coordinates of z-matrix rows (bond_ref, angle_ref, torsion_ref,
    bond, angle, torsion), references 1-based within the rows (<= 0: none).
    The first three rows form the start frame."""
    xyz = []
    for i, (rb, ra, rt, bond, ang, tor) in enumerate(rows, start=1):
        if i == 1:
            xyz.append((0.0, 0.0, 0.0))
        elif i == 2:
            xyz.append((bond, 0.0, 0.0))
        elif i == 3:
            c, b = xyz[rb - 1], xyz[ra - 1]
            u = unit(sub(b, c))
            th = math.radians(ang)
            # in the xy plane, negative y
            perp = (u[1], -u[0], 0.0) if abs(u[2]) < 0.999 else (1.0, 0.0, 0.0)
            xyz.append(add(c, add(scale(u, bond * math.cos(th)), scale(unit(perp), bond * math.sin(th)))))
        else:
            xyz.append(place(xyz[rt - 1], xyz[ra - 1], xyz[rb - 1], bond, ang, tor))
    return xyz


def rotate_about(p, origin, axis, deg):
    """Rodrigues rotation of point p about the axis through origin."""
    k = unit(axis)
    v = sub(p, origin)
    t = math.radians(deg)
    ct, st = math.cos(t), math.sin(t)
    r = add(add(scale(v, ct), scale(cross(k, v), st)), scale(k, dot(k, v) * (1.0 - ct)))
    return add(origin, r)


# Hydrogen geometry types of the hydrogen table (I carries the hydrogens,
# J, K, L are its reference atoms). Same constants as the program.
DXH = 1.04
DOH_WATER = 0.975


def place_hydrogens(htype, xi, xj=None, xk=None, xl=None):
    d = DXH
    if htype == 1:
        e = unit(add(add(unit(sub(xj, xi)), unit(sub(xk, xi))), unit(sub(xl, xi))))
        return [sub(xi, scale(e, d))]
    if htype == 2:
        nj, nk = unit(sub(xj, xi)), unit(sub(xk, xi))
        e = scale(unit(add(nj, nk)), -1.0)
        p = unit(cross(nj, nk))
        a, b = d * 0.8166415, d * 0.5771452
        return [add(xi, add(scale(p, a), scale(e, b))), add(xi, add(scale(p, -a), scale(e, b)))]
    if htype in (3, 7):
        z = unit(sub(xi, xj))
        njk = unit(sub(xk, xj))
        x = scale(unit(sub(njk, scale(z, dot(njk, z)))), -1.0)
        y = cross(z, x)
        if htype == 7:
            return [add(xi, add(scale(z, d * 0.5), scale(y, -d * 0.8660254))),
                    add(xi, add(scale(z, d * 0.5), scale(y, d * 0.8660254)))]
        a = d * 0.8166415
        c = math.cos(3.141592654 / 6.0)
        r = a / c
        h = math.sqrt(d * d - r * r)
        return [add(xi, add(scale(x, r), scale(z, h))),
                add(xi, add(add(scale(x, -a / (2 * c)), scale(y, a)), scale(z, h))),
                add(xi, add(add(scale(x, -a / (2 * c)), scale(y, -a)), scale(z, h)))]
    if htype in (4, 6):
        v = unit(sub(xj, xi))
        njk = unit(sub(xk, xj))
        w = unit(sub(njk, scale(v, dot(njk, v))))
        if htype == 4:
            return [sub(xi, add(scale(v, d * 0.33333333), scale(w, d * 0.94280904)))]
        return [sub(xi, add(scale(v, d * 0.5), scale(w, d * 0.8660254))),
                add(sub(xi, scale(v, d * 0.5)), scale(w, d * 0.8660254))]
    if htype == 5:
        e = unit(add(unit(sub(xj, xi)), unit(sub(xk, xi))))
        return [sub(xi, scale(e, d))]
    if htype == 8:
        return [add(xi, (DOH_WATER * 0.5771452, DOH_WATER * 0.8166415, 0.0)),
                add(xi, (DOH_WATER * 0.5771452, -DOH_WATER * 0.8166415, 0.0))]
    return []


# Largest direction mismatch (Å at the placed X-H length) accepted between a
# placed hydrogen and its library hydrogen. Type 7 stands in for an sp3 NH2
# (no type places two of three staggered positions), so it is looser.
def match_tol(htype):
    return 0.6 if htype == 7 else 0.35


# Number of hydrogens and reference atoms of each geometry type.
HTYPE_NH = {1: 1, 2: 2, 3: 3, 4: 1, 5: 1, 6: 2, 7: 2, 8: 2}
HTYPE_NREF = {1: 3, 2: 2, 3: 2, 4: 2, 5: 2, 6: 2, 7: 2, 8: 0}


def direction_miss(xi, placed, xh):
    """Distance between a placed hydrogen and the library hydrogen brought to
    the placed bond length: the mismatch of direction, whatever the X-H length."""
    d = dist(placed, xi)
    return dist(placed, add(xi, scale(unit(sub(xh, xi)), d)))
