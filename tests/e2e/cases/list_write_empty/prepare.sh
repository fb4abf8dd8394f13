mkdir -p a-rather-long-directory-name/for-the-list-files/of-this-run
