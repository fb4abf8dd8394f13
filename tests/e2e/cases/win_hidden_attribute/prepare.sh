# The hidden attribute, which git cannot keep, set the Windows way. Wine
# keeps it in an extended attribute (user.DOSATTRIB): a file system without
# those cannot hold it, and the case is skipped there.
set -e
run=$(printf 'Z:%s' "$RUN" | tr / '\\')
for name in 'lib\secret.inc' 'lib\hid'; do
  $SWATCHER_E2E_EMULATOR attrib +h "$run\\$name"
  if ! $SWATCHER_E2E_EMULATOR attrib "$run\\$name" | cut -c1-12 | grep -q H; then
    echo "the file system here keeps no hidden attribute (no user extended attributes)"
    exit 77
  fi
done
