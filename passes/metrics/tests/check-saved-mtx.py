#!/usr/bin/env python3
"""Saves the metrics database of a project with the analysis probe and checks the file with the
independent reader (mtxdump.py).

usage: check-saved-mtx.py PROBE INPUT WORKFOLDER [--vba] [--rc] [--factors] [--class-block]
                          [--no-call-tree] [--classes 0,1,2,3,4] [--name TEXT]

Checks: the probe names the file under "saved"; the digest holds and nothing trails the series;
the classes come in ascending order, as --classes lists them; each class declares the metric
identifiers of its class in their order, those with a condition only under it (--vba: a VBA
project, no date series; --rc: constants are reused; --factors, --class-block: the blocks of the
object-oriented factors and class counts; --no-call-tree: the call tree was not measured); each
series holds one value per item; the item names are sorted without regard to case (letters folded to capitals); the class
series hold the values the probe prints for each class, in the same order; --name: the project
file name the header holds.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mtxdump  # noqa: E402


def expected_ids(class_nr, flags):
    if class_nr == 0:
        ids = [1002, 1009, 1010, 1011, 1015, 1019] + ([] if "vba" in flags else [1021]) + [1330]
        ids += [1340] if "rc" in flags else []
        ids += [1200, 1201, 1221, 1226, 1202, 1203, 1222, 1223, 1204, 1205, 1206, 1227, 1228, 1229, 1210,
                1211, 1240, 1241, 1242, 1243, 1244, 1300, 1301, 1302, 1303, 1320]
        ids += [1500, 1501, 1490, 1491, 1504, 1505, 1510, 1511, 1512, 1513] if "factors" in flags else []
        ids += [1400, 1401, 1402, 1403, 1404, 1405] if "class-block" in flags else []
        return ids
    if class_nr == 1:
        return ([2001, 2012, 2013, 2014, 2020, 2040, 2041, 2030] + ([] if "vba" in flags else [2031]) +
                [2100, 2101, 2103, 2034, 2035, 2036])
    if class_nr == 2:
        return [3001, 3003, 3002, 3004, 3005, 3006, 3010, 3011, 3012, 3013, 3015, 3016, 3017, 3018, 3020, 3101,
                3112, 3113, 3114, 3150, 3151, 3153, 3200, 3210, 3211, 3212, 3213, 3214, 3215, 3216, 3320]
    if class_nr == 3:
        tree = "no-call-tree" not in flags
        return ([4001, 4012, 4013, 4014, 4020] + ([4025] if tree else []) +
                [4030, 4035, 4050, 4051, 4053, 4200, 4201, 4120, 4121, 4122, 4141, 4140, 4142] +
                ([4143] if tree else []) + [4080, 4081, 4100, 4101, 4161, 4180])
    return [5001, 5002, 5100, 5020]


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    probe, project, work = argv[1:4]
    flags = set()
    classes = [0, 1, 2, 3, 4]
    name = None
    rest = argv[4:]
    while rest:
        option = rest.pop(0)
        if option == "--classes":
            classes = [int(c) for c in rest.pop(0).split(",")]
        elif option == "--name":
            name = rest.pop(0)
        else:
            flags.add(option[2:])
    # A relative folder lies in the test's private temporary folder, never in the build folder.
    work = os.path.join(tempfile.gettempdir(), work)
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "saved.mtx")
    if os.path.exists(path):
        os.remove(path)
    run = subprocess.run([probe, "--save-mtx", path, project], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"the probe failed ({run.returncode}): {run.stderr}", file=sys.stderr)
        return 1
    metrics = json.loads(run.stdout)["metrics"]
    failures = []
    if metrics.get("saved") != path:
        failures.append(f"saved: {metrics.get('saved')!r}")
    with open(path, "rb") as f:
        doc = mtxdump.dump(f.read())
    if not doc["digestOk"] or doc["trailingBytes"] != 0:
        failures.append("the digest does not hold or bytes trail the series")
    if name is not None and doc["dazavazName"] != name:
        failures.append(f"project file name {doc['dazavazName']!r}")
    found = [c["classNr"] for c in doc["classes"]]
    if found != classes:
        failures.append(f"classes {found}, expected {classes}")
    for c in doc["classes"]:
        nr = c["classNr"]
        if c["metricIds"] != expected_ids(nr, flags):
            failures.append(f"class {nr}: identifiers {c['metricIds']}")
        if any(s["count"] != c["itemCount"] for s in c["series"]):
            failures.append(f"class {nr}: a series does not hold one value per item")
        if c["names"] != sorted(c["names"], key=str.upper):
            failures.append(f"class {nr}: names not sorted: {c['names']}")
        if nr == 2:
            # The probe prints the 31 class values in the order of the database.
            printed = {p["name"]: [v for k, v in p.items() if k != "name"] for p in metrics["classes"]}
            for i, name in enumerate(c["names"]):
                stored = [s["values"][i] for s in c["series"]]
                wanted = printed.get(name.rsplit(".", 1)[-1])
                if wanted is None or any(abs(a - b) > 1e-5 * max(1, abs(b)) for a, b in zip(stored, wanted)):
                    failures.append(f"class {name}: stored {stored}, printed {wanted}")
    for failure in failures:
        print(f"{project}: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
