#!/usr/bin/perl
# Brings text that swatcher wrote on Windows and the expected text of an
# end-to-end case into one form, so that a case compares alike on both
# systems. Used by tests/e2e/run_case.sh.
#
#   windows_form.pl actual   RUN BIN FILE...   rewrite the program's output
#   windows_form.pl expected RUN BIN FILE...   rewrite an expected file
#
# actual: the run's directories, in the form Windows shows them
# ("Z:\tmp\...\run", in any letter case, and with doubled backslashes as in
# POV-Ray strings), become $RUN and $BIN, and the separators of the path
# that follows them become "/". The paths of "Written ..." report lines get
# "/" separators too (their shortening joins with "\").
# expected: the paths of "Written ..." report lines are upper-cased, as
# Windows reports them.
use strict;
use warnings;

my ($mode, $run, $bin, @files) = @ARGV;
die "usage: $0 actual|expected RUN BIN FILE...\n" unless defined $bin;

sub forms {
  my ($dir) = @_;
  (my $back = "Z:$dir") =~ s{/}{\\}g;
  (my $double = $back) =~ s{\\}{\\\\}g;
  return map { quotemeta } ($double, $back, $dir);
}

my @dirs = ([$run, '$RUN'], [$bin, '$BIN']);
my $report = qr/(Written (?:POV file|list file|catalogue page): ")([^"]*)(")/;

for my $file (@files) {
  open(my $in, '<', $file) or die "$file: $!\n";
  local $/;
  my $text = <$in>;
  close $in;
  if ($mode eq 'actual') {
    for my $dir (@dirs) {
      my ($path, $token) = @$dir;
      for my $form (forms($path)) {
        $text =~ s{$form((?:[^\s",\\/]|\\\\|\\|/)*)}{
          my $tail = $1;
          $tail =~ s{\\\\|\\}{/}g;
          $token . $tail
        }gie;
      }
    }
    $text =~ s{$report}{ my ($a, $p, $z) = ($1, $2, $3); $p =~ s{\\}{/}g; "$a$p$z" }ge;
  } elsif ($mode eq 'expected') {
    $text =~ s{$report}{ my ($a, $p, $z) = ($1, $2, $3); $p = uc $p; "$a$p$z" }ge;
  } else {
    die "unknown mode $mode\n";
  }
  open(my $out, '>', $file) or die "$file: $!\n";
  print $out $text;
  close $out;
}
