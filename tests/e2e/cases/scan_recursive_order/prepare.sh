# Symbolic links: one to a file (scanned like a file) and one to a
# directory (not entered).
ln -s alpha/a1.inc lib/link.inc
ln -s alpha lib/link_dir
