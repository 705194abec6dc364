#!/usr/bin/env python3
"""Writes the GL call counter that scripts/bench.sh preloads into
kelmora-sim-gles2 (as C, on standard output): one wrapper for every entry
point of the system's OpenGL ES 2 header, so that no call a build makes
(texture uploads, framebuffers, shaders, queries) goes uncounted, whichever
build is counted. A frame starts at the renderer's first call, the
framebuffer query of drawFrame; each glReadPixels (a `shot`) prints the
counts of the frame before it:
    gl-frame-calls CALLS draws DRAWS
  gl_call_count.py [GL2_HEADER]  (default /usr/include/GLES2/gl2.h)"""
import re
import sys

header = sys.argv[1] if len(sys.argv) > 1 else "/usr/include/GLES2/gl2.h"
proto = re.compile(r"^GL_APICALL\s+(.+?)\s*GL_APIENTRY\s+(gl\w+)\s*\((.*)\);")
out = ["/* Made by bench/gl_call_count.py from %s. */" % header,
       "#define _GNU_SOURCE", "#include <GLES2/gl2.h>", "#include <dlfcn.h>", "#include <stdio.h>", "",
       "static long calls, draws;",
       "#define REAL(name) static __typeof__(&name) real; "
       "if (!real) real = (__typeof__(&name))dlsym(RTLD_NEXT, #name)", ""]
count = 0
for line in open(header):
    m = proto.match(line.strip())
    if not m:
        continue
    ret, name, args = m.group(1).strip(), m.group(2), m.group(3).strip()
    params = [] if args in ("", "void") else [a.strip() for a in args.split(",")]
    names = []
    typed = []
    for i, p in enumerate(params):
        # The last identifier of a parameter is its name; replace it with ours.
        pm = re.match(r"^(.*?)(\w+)(\s*\[\s*\])?$", p)
        typed.append("%s a%d%s" % (pm.group(1).strip(), i, pm.group(3) or ""))
        names.append("a%d" % i)
    body = ["    REAL(%s);" % name]
    if name == "glGetIntegerv":
        body.append("    if (a0 == GL_FRAMEBUFFER_BINDING) calls = 0, draws = 0;")
    if name == "glReadPixels":
        body.append('    fprintf(stderr, "gl-frame-calls %ld draws %ld\\n", calls, draws);')
    else:
        body.append("    ++calls;")
    if name in ("glDrawElements", "glDrawArrays"):
        body.append("    ++draws;")
    call = "real(%s)" % ", ".join(names)
    body.append("    %s%s;" % ("" if ret == "void" else "return ", call))
    out.append("GL_APICALL %s GL_APIENTRY %s(%s) {" % (ret, name, ", ".join(typed) or "void"))
    out += body
    out += ["}", ""]
    count += 1
if count < 100:
    sys.exit("gl_call_count.py: only %d entry points in %s" % (count, header))
print("\n".join(out))
