# The hidden attribute, which git cannot keep, set the Windows way.
set -e
run=$(printf 'Z:%s' "$RUN" | tr / '\\')
for name in 'lib\secret.inc' 'lib\hid'; do
  $SWATCHER_E2E_EMULATOR attrib +h "$run\\$name"
done
