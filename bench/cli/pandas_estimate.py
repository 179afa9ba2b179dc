#!/usr/bin/python3
"""What a user would otherwise write: the table of ruzerur-cli with pandas and numpy.

    pandas_estimate.py DATA_DIR PLACES.csv OUT.csv

Reads the places (nome, lon, lat, alt, area, uf: the area and state come with the input, as
bench/cli/make_places writes them, since this script has no state outlines), evaluates the 36
quadratic surfaces of each place's area vectorised, and writes the same columns as
`ruzerur-cli pontos --formato csv`, numbers with two decimals, rows ending in CR LF.
Needs Debian's python3-pandas and python3-numpy.
"""
import sys

import numpy as np
import pandas as pd

AREA_CODES = {1: "mapi", 2: "cernpbpe", 3: "alseba"}
KINDS = [("tmed", ".med"), ("tmax", ".max"), ("tmin", ".min")]


def coefficients(data_dir, code, suffix):
    """The 12 x 11 coefficients of one file: a three-letter tag and eleven numbers per month."""
    with open(f"{data_dir}/{code}{suffix}", encoding="latin-1") as f:
        tokens = f.read().split()
    return np.array([[float(t) for t in tokens[m * 12 + 1 : m * 12 + 12]] for m in range(12)])


def main(data_dir, places_path, out_path):
    places = pd.read_csv(places_path, dtype={"nome": str, "uf": str}, keep_default_na=False)
    area = places["area"].to_numpy()
    columns = {f"{name}_{m + 1:02d}": np.zeros(len(places)) for name, _ in KINDS for m in range(12)}
    for a, code in AREA_CODES.items():
        rows = area == a
        lon, lat, alt = (places[c].to_numpy()[rows] for c in ("lon", "lat", "alt"))
        for name, suffix in KINDS:
            table = coefficients(data_dir, code, suffix)
            for m in range(12):
                c = table[m]
                columns[f"{name}_{m + 1:02d}"][rows] = (
                    c[0] + c[1] * lon + c[2] * lat + c[3] * alt + c[4] * lon**2 + c[5] * lat**2 + c[6] * alt**2
                    + c[7] * lon * lat + c[8] * lon * alt + c[9] * lat * alt)
    table = pd.concat([places[["nome", "lon", "lat", "alt", "area", "uf"]], pd.DataFrame(columns)], axis=1)
    table["aviso"] = ""
    table.to_csv(out_path, index=False, float_format="%.2f", lineterminator="\r\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
