#!/usr/bin/perl
# Lists the declarations of one kind in POV-Ray files, written plainly from
# the scanner's rules as a second opinion on the program's listing:
#
#   count_declarations.pl KEYWORD FILE...
#
# KEYWORD is texture, color, pigment, finish, normal or material. For each
# file that declares something the output has the file's path, then two
# blanks and the name for every declaration, in order.
#
# The rules: lines are read at most 253 characters at a time and a file
# stops after its 10,000th empty line; tokens are runs of letters, digits
# and underscores, or single printable characters. "#" "declare" NAME "="
# KEYWORD, with no other token between them, is a declaration; "declare"
# counts only right after "#" on the same line. For colours the rgb family
# (rgb, rgbf, rgbt, rgbft, srgb, srgbf, srgbt, srgbft) stands for the
# keyword. "deprecated", an optional "once" and a string closed on the same
# line may stand between "declare" and NAME. "//" ends a line and "/*" "*/"
# nest; a slash or star counts as the start of a comment only right after
# another such token, with nothing but identifiers and the words above in
# between.
use strict;
use warnings;

my $keyword = shift @ARGV // die "usage: $0 KEYWORD FILE...\n";
my %type = ($keyword => 1);
if ($keyword eq 'color') {
  $type{$_} = 1 for qw(rgb rgbf rgbt rgbft srgb srgbf srgbt srgbft);
}

# The lines the scanner reads from |$text|.
sub cut_lines {
  my ($text) = @_;
  my @lines;
  for my $line (split /\n/, $text, -1) {
    $line =~ s/\r\z//;
    while (length($line) >= 253) {
      push @lines, substr($line, 0, 253, '');
    }
    push @lines, $line;
  }
  # The last piece is what follows the last line end: an empty read at the
  # end of the file, or a last line without a line end.
  pop @lines if @lines > 1 && $lines[-1] eq '' && $text !~ /\n\z/;
  return @lines;
}

for my $path (@ARGV) {
  open(my $in, '<:raw', $path) or next;
  local $/;
  my $text = <$in>;
  close $in;
  $text = '' unless defined $text;

  my @names;
  my ($h1, $h2, $h3) = (0, 0, 0);    # classes of the last three tokens
  my ($last, $before_last) = ('', '');
  my $candidate = '';
  my $depth = 0;
  my $empty = 0;
  for my $line (cut_lines($text)) {
    last if $empty >= 10000;
    $empty++ if $line eq '';
    my $remembered = '';
    pos($line) = 0;
    TOKEN: while ($line =~ /\G[^\x21-\x7f]*([A-Za-z0-9_]+|[\x21-\x7f])/gc) {
      my $t = $1;
      my $c = substr($t, 0, 1);
      last TOKEN if $remembered eq '/' && $c eq '/';
      if ($remembered eq '/' && $c eq '*') {
        $depth++;
        $remembered = '';
      } elsif ($remembered eq '*' && $c eq '/') {
        $depth--;
        $remembered = '';
      }
      if ($depth != 0) {
        $remembered = $c;
        next TOKEN;
      }
      my $prefix = ($h1 == 5 && $h2 == 1 && $last eq 'deprecated')
        || ($h1 == 5 && $h2 == 5 && $h3 == 1 && $last eq 'once' && $before_last eq 'deprecated');
      if ($t eq '"' && $prefix && $line =~ /\G(?:[^"\\]|\\.)*"/gc) {
        ($h1, $h2, $h3) = (1, 0, 0);
        ($last, $before_last) = ('', '');
        $remembered = '"';
        next TOKEN;
      }
      my $class;
      if ($t eq 'declare' && $remembered eq '#') {
        $class = 1;
      } elsif ($t eq '=') {
        $class = 2;
      } elsif ($type{$t}) {
        $class = 3;
      } elsif ($c =~ /[A-Za-z_]/) {
        $class = 5;
        $candidate = $t;
      } else {
        $class = 0;
        $remembered = $c;
      }
      push @names, $candidate if $class == 3 && $h1 == 2 && $h2 == 5 && $h3 == 1;
      ($h3, $h2, $h1) = ($h2, $h1, $class);
      ($before_last, $last) = ($last, $t);
    }
  }
  next unless @names;
  print "$path\n";
  print "  $_\n" for @names;
}
