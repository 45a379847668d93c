"""Seeds of VersionResourceFuzz: the DLLs of the Toolbox fixture, which carry version resources,
and the PE images of the PE reader's seeds."""
import os
import shutil

here = os.path.dirname(os.path.abspath(__file__))
seeds = os.path.join(here, "seeds", "VersionResourceFuzz")
os.makedirs(seeds, exist_ok=True)
toolbox = os.path.join(here, "..", "..", "..", "testsupport", "fixtures", "Toolbox")
for name in ("Tools.dll", "Tally.dll"):
    shutil.copyfile(os.path.join(toolbox, name), os.path.join(seeds, name))
pe = os.path.join(here, "seeds", "PEFuzz")
for name in sorted(os.listdir(pe)):
    shutil.copyfile(os.path.join(pe, name), os.path.join(seeds, name))
