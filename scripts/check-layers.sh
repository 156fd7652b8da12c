#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the layers on a configured build (default build/): every source and
# header is run through the compiler's preprocessor with its target's flags
# (from compile_commands.json), and each include as the compiler resolved it
# is held against the folder rules of docs/architecture.md; then the core
# programs (core tests, crash writer, fuzzers) must load no Qt Gui or Widgets.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
python3 - "$here" "$build" <<'EOF'
import concurrent.futures, json, os, shlex, shutil, subprocess, sys, tempfile

root, build = sys.argv[1], sys.argv[2]
src = os.path.join(root, 'src')

def where(path):
    """The folder that rules a file: 'core/notes', 'gui/app', 'tests/core', ..."""
    rel = os.path.relpath(os.path.realpath(path), root)
    parts = rel.split(os.sep)
    if parts[0] == 'src' and len(parts) > 2:
        return '/'.join(parts[1:3])
    if parts[:2] == ['tests', 'support'] and parts[2].startswith(('WindowSupport', 'NotificationServer')):
        return 'tests/gui'  # the windows' tests' helpers
    if parts[0] == 'tests' and len(parts) > 2:
        return '/'.join(parts[:2])
    return parts[0]

# What a folder's files never include, directly or through others.
core_targets = ('core/', 'tests/core', 'tests/support', 'fuzz')
everything_gui = ('gui/', 'tests/gui')
forbidden = {
    'core/platform': ('core/common', 'core/notes', 'core/calendar'),
    'core/common': ('core/notes', 'core/calendar'),
}
# What a folder's own includes never name.
forbidden_edges = {
    'gui/platform': ('gui/app', 'gui/notes', 'gui/calendar', 'gui/alerts'),
    'gui/calendar': ('gui/app', 'gui/notes'),
    'gui/alerts': ('gui/app', 'gui/notes'),
    'gui/notes': ('gui/app',),
}
allowed_edges = set()

with open(os.path.join(build, 'compile_commands.json')) as f:
    commands = {os.path.realpath(e['file']): e for e in json.load(f)}

def flags_of(entry):
    args = shlex.split(entry['command'])
    out, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ('-o', '-c'):
            skip = True
            continue
        if a.startswith('-fsanitize') or a.startswith('-M'):
            continue
        out.append(a)
    return args[0], out, entry['directory']

def sample(prefix):
    for path, e in commands.items():
        if os.path.relpath(path, root).startswith(prefix):
            return e
    return None

samples = {'core/': sample('src/core/'), 'gui/': sample('src/gui/'), 'tests/': sample('tests/core/'),
           'tests/gui': sample('tests/gui/')}

files = []
for top in ('src/core', 'src/gui', 'tests/core', 'tests/support', 'fuzz'):
    for dirpath, _, names in os.walk(os.path.join(root, top)):
        files += [os.path.join(dirpath, n) for n in names if n.endswith(('.cpp', '.h'))]

# A test includes the code moc generates for it, which only a build makes;
# an empty stand-in lets the includes be checked before (or without) one.
stand_ins = tempfile.mkdtemp()
for path in files:
    if os.path.basename(path).startswith('tst_'):
        open(os.path.join(stand_ins, os.path.splitext(os.path.basename(path))[0] + '.moc'), 'w').close()

def shown(path):
    rel = os.path.relpath(path, root)
    return path if rel.startswith('..') else rel

def check(path):
    real = os.path.realpath(path)
    entry = commands.get(real)
    folder = where(path)
    if entry is None:
        kind = ('core/' if folder.startswith('core/') else 'tests/' if folder.startswith(core_targets)
                else 'tests/gui' if folder == 'tests/gui' else 'gui/')
        entry = samples[kind]
        if folder.startswith('core/'):
            # A core file is compiled through the tree that holds core alone.
            path = os.path.join(build, 'core-root', os.path.relpath(real, src))
    else:
        path = entry['file']
    compiler, flags, cwd = flags_of(entry)
    run = subprocess.run([compiler] + flags + ['-iquote', stand_ins, '-E', '-H', '-w', '-o', os.devnull, '-x', 'c++', path],
                         cwd=cwd, capture_output=True, text=True)
    problems = []
    if run.returncode != 0:
        errors = [l for l in run.stderr.splitlines() if not l.startswith('.')]
        return ['%s: does not compile on its own:\n%s' % (os.path.relpath(real, root), '\n'.join(errors))]
    stack = [real]
    for line in run.stderr.splitlines():
        dots = len(line) - len(line.lstrip('.'))
        if dots == 0 or line[dots:dots + 1] != ' ':
            continue
        included = os.path.realpath(os.path.join(cwd, line[dots + 1:]))
        del stack[dots:]
        includer = stack[-1]
        stack.append(included)
        rel = os.path.relpath(included, root)
        toolkit = lambda f: '/QtGui/' in f or '/QtWidgets/' in f
        if folder.startswith(core_targets) and toolkit(included) and not toolkit(includer):
            problems.append('%s: reaches the window toolkit %s (through %s)'
                            % (os.path.relpath(real, root), included, shown(includer)))
        if rel.startswith('..'):
            continue  # Qt, SQLite, the system
        target = where(included)
        by = where(includer)
        if folder.startswith(core_targets) and target.startswith(everything_gui):
            problems.append('%s: reaches window code %s (through %s)'
                            % (os.path.relpath(real, root), rel, os.path.relpath(includer, root)))
        elif target.startswith(forbidden.get(folder, ())):
            problems.append('%s: reaches %s (through %s)'
                            % (os.path.relpath(real, root), rel, os.path.relpath(includer, root)))
        elif target.startswith(forbidden_edges.get(by, ())) and (by, rel) not in allowed_edges:
            problems.append('%s includes %s' % (os.path.relpath(includer, root), rel))
    return problems

with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
    problems = sorted({p for ps in pool.map(check, files) for p in ps})
shutil.rmtree(stand_ins)

# The core programs' link closure, as the loader resolves it.
programs = [os.path.join(d, n) for d in (os.path.join(build, 'tests'), os.path.join(build, 'fuzz'))
            if os.path.isdir(d) for n in os.listdir(d)
            if n.startswith(('core_', 'wexli_crashwriter', 'fuzz_')) and os.access(os.path.join(d, n), os.X_OK)
            and os.path.isfile(os.path.join(d, n))]
for program in programs:
    loaded = subprocess.run(['ldd', program], capture_output=True, text=True).stdout
    for lib in ('libQt6Gui', 'libQt6Widgets'):
        if lib in loaded:
            problems.append('%s loads %s' % (os.path.relpath(program, build), lib))

for p in problems:
    print(p, file=sys.stderr)
if problems:
    sys.exit(1)
print('layers: %d files, %d core programs checked' % (len(files), len(programs)))
EOF
