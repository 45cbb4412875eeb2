#!/usr/bin/python3
"""Writes the calendar test fixtures from an independent ephemeris (PyEphem, Debian's
python3-ephem): the 24 solar terms and the new moons of 1900-2100, in the reckoning of the
Korean lunar calendar (UT+8 before 1912, UT+9 from 1912), to the minute (seconds dropped).

    python3 make_fixtures.py   # rewrites solar_terms.txt and new_moons.txt beside it
"""
import datetime as dt
import math
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
EPOCH_1912_UT = dt.datetime(1911, 12, 31, 15, 0)


def local(d):
    ut = ephem.Date(d).datetime()
    offset = 8 if ut < EPOCH_1912_UT else 9
    t = ut + dt.timedelta(hours=offset)
    return t.replace(second=0, microsecond=0)


def apparent_longitude(d):
    """Apparent ecliptic longitude of the Sun (degrees) at ephem date d, converted from
    ephem's apparent right ascension and declination with the true obliquity."""
    sun = ephem.Sun(d)
    ra, dec = float(sun.g_ra), float(sun.g_dec)
    jd = ephem.julian_date(d)
    T = (jd - 2451545.0) / 36525.0
    eps0 = 23.0 + 26.0 / 60 + 21.448 / 3600 - (46.8150 * T + 0.00059 * T * T - 0.001813 * T ** 3) / 3600
    om = math.radians(125.04452 - 1934.136261 * T)
    ls = math.radians(280.4665 + 36000.7698 * T)
    lm = math.radians(218.3165 + 481267.8813 * T)
    deps = (9.20 * math.cos(om) + 0.57 * math.cos(2 * ls) + 0.10 * math.cos(2 * lm) - 0.09 * math.cos(2 * om)) / 3600
    eps = math.radians(eps0 + deps)
    lon = math.atan2(math.sin(ra) * math.cos(eps) + math.tan(dec) * math.sin(eps), math.cos(ra))
    return math.degrees(lon) % 360.0


def term_moment(target, guess):
    d = float(guess)
    for _ in range(30):
        diff = (target - apparent_longitude(d) + 540.0) % 360.0 - 180.0
        step = diff * 365.2422 / 360.0
        d += step
        if abs(step) < 1e-8:
            break
    return d


def main():
    with open(os.path.join(HERE, "solar_terms.txt"), "w") as f:
        f.write("# year term(0=ipchun..23) local date and time, Korean lunar-calendar reckoning\n")
        for year in range(1900, 2101):
            for n in range(24):
                guess = ephem.Date(dt.datetime(year, 2, 4, 3, 0)) + n * 15.2184
                t = local(term_moment((315.0 + 15.0 * n) % 360.0, guess))
                f.write("%d %d %s\n" % (year, n, t.strftime("%Y-%m-%d %H:%M")))
    with open(os.path.join(HERE, "new_moons.txt"), "w") as f:
        f.write("# new moons 1900-2100, local date and time, Korean lunar-calendar reckoning\n")
        d = ephem.next_new_moon(ephem.Date(dt.datetime(1899, 12, 1)))
        while True:
            t = local(d)
            if t.year > 2100:
                break
            if t.year >= 1900:
                f.write(t.strftime("%Y-%m-%d %H:%M") + "\n")
            d = ephem.next_new_moon(d + 1)
    # Self-check of the longitude conversion against ephem's own equinoxes and solstices.
    worst = 0.0
    for year in (1900, 1950, 2000, 2050, 2100):
        for finder, lon in ((ephem.next_vernal_equinox, 0.0), (ephem.next_summer_solstice, 90.0),
                            (ephem.next_autumnal_equinox, 180.0), (ephem.next_winter_solstice, 270.0)):
            e = float(finder(str(year)))
            mine = term_moment(lon, e)
            worst = max(worst, abs(mine - e) * 1440.0)
    print("largest equinox/solstice difference: %.2f minutes" % worst)


if __name__ == "__main__":
    main()
