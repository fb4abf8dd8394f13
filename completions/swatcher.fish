# fish completion for swatcher: the options, and file names for the source
# patterns and after -O, -T and @.

function __swatcher_complete
    set -l token (commandline -ct)
    set -l kinds textures colors pigments finishes normals materials
    if string match -q -- '@*' $token
        for path in (__fish_complete_path (string sub -s 2 -- $token))
            echo "@$path"
        end
    else if string match -qr -- '^-[OoTt]' $token
        set -l option (string sub -l 2 -- $token)
        for path in (__fish_complete_path (string sub -s 3 -- $token))
            echo "$option$path"
        end
    else if string match -q -- '--kind=*' $token
        printf '%s\n' --kind=$kinds
    else if string match -qr -- '^-[Kk]' $token
        set -l option (string sub -l 2 -- $token)
        for kind in (string upper -- $kinds)
            echo "$option$kind"
        end
    else if string match -qr -- '^[-+]' $token
        printf '%s\n' \
            -O\t'write the scene file NAME.pov and its INI file' \
            -T\t'use a template scene of your own' \
            -K\t'collect another kind of declaration' \
            --kind=\t'collect another kind of declaration' \
            -N\t'samples per image with a template' \
            -W\t'image width in pixels' \
            -H\t'image height in pixels' \
            -M\t'texture modifiers for every sample' \
            -1\t'one sample per image' \
            -2\t'4x3 samples per image' \
            -3\t'7x5 samples per image' \
            -4\t'12x9 samples per image' \
            -B1\t'checkered backdrop' \
            -B2\t'crackled backdrop' \
            -COLORS\t'collect colour constants' \
            +A\t'antialiasing on' \
            -A\t'antialiasing off' \
            -R\t'scan subdirectories too' \
            -P\t'pause after every screenful' \
            -G\t'write the catalogue page NAME.html too' \
            --gallery\t'write the catalogue page NAME.html too' \
            --yes\t'answer every overwrite question with all' \
            --no-clobber\t'answer every overwrite question with no' \
            --help\t'show the usage screen' \
            --version\t'show the version'
    else
        __fish_complete_path $token
    end
end

complete -c swatcher -f -a '(__swatcher_complete)'
