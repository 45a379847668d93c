#!/usr/bin/python3
"""The committed fixtures and fuzz seeds are what their generators write: each generator below
runs in a copy of the checkout, and every file it writes there must equal the committed one (a
fixture edited by hand, or a generator changed without running it, fails here).

    generators-test.py SOURCE_ROOT

Left out, as their output is not ours to pin byte for byte or is no committed file:
toolkit/drawing/tests/fixtures/icons/make-icons.py and labels/make-labels.py (the bytes are those of
ImageMagick's and Pillow's encoders, which a package update may change), tools/make-logo-*.py and
tools/make-severity-gifs.py (Pillow's drawing and GIF encoder, the same), the data files of
windows/superproject/tests/fixtures/data/make-data.py (written by the analysis probe, a build's
program), windows/graphs/tests/make-wide-project.py and zoomlet/tests/make-images.py (the tests
run them into folders of their own; nothing of theirs is committed).
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

GENERATORS = [
    # Fixture projects and documents.
    "testsupport/fixtures/make-fixtures.py",
    "windows/code/tests/fixtures/make-fixtures.py",
    "windows/tools/tests/fixtures/make-slots.py",
    "reports/documentation/tests/fixtures/make-fixtures.py",
    "reports/tests/fixtures/make-windows.py",
    "samples/make-sample.py",
    # The compound files of these come from Debian's gsf createole, which writes no time.
    "plugvale/office/tests/fixtures/make-fixtures.py",
    "readers/binaries/tests/fixtures/exe/make-exe-fixtures.py",
    "readers/binaries/tests/fixtures/tallies/make-tallies-tlb.py",
    "toolkit/drawing/tests/fixtures/wmf/make-records.py",
    # Fuzz seeds.
    "devices/paper/pdf/fuzz/make-seeds.py",
    "devices/paper/typesetting/fuzz/make-seeds.py",
    "driver/fuzz/make-analysis-seeds.py",
    "driver/fuzz/make-input-seeds.py",
    "passes/metrics/fuzz/make-mtx-seeds.py",
    "passes/problems/fuzz/make-filter-seeds.py",
    "readers/binaries/fuzz/make-cache-seeds.py",
    "readers/binaries/fuzz/make-lookup-seeds.py",
    "readers/binaries/fuzz/make-version-seeds.py",
    "tallyscope/fuzz/make-old-layout-seed.py",
    "toolkit/drawing/fuzz/make-seeds.py",
]


def committed_files(root):
    """The checkout's files, relative to root: git's list where there is one, else the tree
    without build folders."""
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, check=False)
    if listed.returncode == 0 and listed.stdout:
        return [name for name in listed.stdout.decode().split("\0") if name]
    names = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [name for name in subfolders
                         if name != ".git" and not name.startswith("build")
                         and not os.path.exists(os.path.join(folder, name, "CMakeCache.txt"))]
        names += [os.path.relpath(os.path.join(folder, name), root) for name in files]
    return names


def copy_checkout(root, names, copy):
    for name in names:
        source, target = os.path.join(root, name), os.path.join(copy, name)
        if not os.path.lexists(source):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.islink(source):
            os.symlink(os.readlink(source), target)
        else:
            shutil.copy2(source, target)


def main():
    root = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as copy:
        copy_checkout(root, committed_files(root), copy)
        for generator in GENERATORS:
            folder = os.path.join(copy, os.path.dirname(generator))
            # Some generators name their outputs relative to the folder they run in: their own.
            ran = subprocess.run(["/usr/bin/python3", os.path.basename(generator)], cwd=folder,
                                 capture_output=True, timeout=600, check=False)
            if ran.returncode != 0:
                failures.append(f"{generator} exits {ran.returncode}: "
                                f"{ran.stderr.decode(errors='replace')[-2000:]}")
        for folder, subfolders, files in os.walk(copy):
            # What Python caches of a module a generator imports.
            subfolders[:] = [name for name in subfolders if name != "__pycache__"]
            for name in files:
                written = os.path.join(folder, name)
                relative = os.path.relpath(written, copy)
                if os.path.islink(written):
                    continue
                original = os.path.join(root, relative)
                if not os.path.isfile(original):
                    failures.append(f"{relative}: written, but not committed")
                elif not filecmp.cmp(written, original, shallow=False):
                    failures.append(f"{relative}: differs from what its generator writes")
    if failures:
        sys.exit("\n".join(failures))
    print(f"{len(GENERATORS)} generators write the committed files")


if __name__ == "__main__":
    main()
